# Makes a zip of a folder's files that is the same, byte for byte, for the
# same files on any machine, path, clock, time zone, umask or locale: the
# members sorted by name (bytewise), each with mode 0644 and the time
# TIMESTAMP (seconds since 1970, UTC; from debian/changelog's latest entry
# by default), no directory entries and no extra fields.
#   cmake -DFOLDER=build/web/site -DOUTPUT=build/web/manevr-web-1.2.zip
#         [-DPREFIX=manevr-web-1.2/] [-DTIMESTAMP=1798511284] -P cmake/reproducible_zip.cmake
#
# zip writes member times in the local time zone of the moment, hence TZ=UTC.
cmake_minimum_required(VERSION 3.25)
find_program(ZIP zip REQUIRED)
if(NOT DEFINED TIMESTAMP)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(TIMESTAMP $ENV{SOURCE_DATE_EPOCH})
  else()
    execute_process(COMMAND dpkg-parsechangelog -l ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog -S Timestamp
                    OUTPUT_VARIABLE TIMESTAMP OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  endif()
endif()

# The members are staged under PREFIX, so that the folder itself is left as it is.
get_filename_component(OUTPUT ${OUTPUT} ABSOLUTE)
set(stage ${OUTPUT}.stage)
file(REMOVE_RECURSE ${stage} ${OUTPUT})
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${FOLDER} ${FOLDER}/*)
set(members "")
foreach(file IN LISTS files)
  set(member "${PREFIX}${file}")
  configure_file(${FOLDER}/${file} ${stage}/${member} COPYONLY)
  file(CHMOD ${stage}/${member} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND members "${member}")
endforeach()
list(SORT members COMPARE STRING CASE SENSITIVE)
execute_process(COMMAND touch -h -d @${TIMESTAMP} ${members} WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC LC_ALL=C ${ZIP} -X -D -q -9 ${OUTPUT} ${members}
                WORKING_DIRECTORY ${stage} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${stage})
