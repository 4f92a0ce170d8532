# Zips a folder so that the same files give the same bytes on any machine:
# the folder is the zip's one top folder, its members go in in byte order of
# their names (not the order the file system lists them in), all with the
# time SOURCE_DATE_EPOCH as UTC (a zip keeps local times without a zone),
# modes rw-r--r-- and, for folders and the programs named in EXECUTABLES
# (paths within the folder, a ';' between them), rwxr-xr-x: not what the
# umask or the tool that wrote a file left (the linker marks a .wasm as a
# program), and no owner or other extra fields (zip -X).
# The folder's files get these times and modes themselves: it is meant to be
# a staging copy.
#   cmake -DFOLDER=<stage>/manevr-1.2 -DZIP=<out>/manevr-1.2.zip -DSOURCE_DATE_EPOCH=1797906484 \
#         -DEXECUTABLES=manevr.exe -P cmake/reproducible_zip.cmake
#   # manevr-1.2/, manevr-1.2/LICENSE.txt, manevr-1.2/README.txt, manevr-1.2/manevr.exe
#   #   all dated 2026-12-22 02:28:04; the folder and manevr.exe rwxr-xr-x, the rest rw-r--r--
# In a build, with the time the configure step took (cmake/source_date_epoch.cmake):
#   add_custom_command(OUTPUT ${zip} ...
#     COMMAND ${CMAKE_COMMAND} -DFOLDER=${stage} -DZIP=${zip} -DSOURCE_DATE_EPOCH=${MANEVR_SOURCE_DATE_EPOCH}
#             -P ${PROJECT_SOURCE_DIR}/cmake/reproducible_zip.cmake ...)
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/script_arguments.cmake)
manevr_script_arguments(reproducible_zip.cmake FOLDER ZIP SOURCE_DATE_EPOCH)
get_filename_component(FOLDER "${FOLDER}" ABSOLUTE)
get_filename_component(ZIP "${ZIP}" ABSOLUTE)
if(NOT IS_DIRECTORY "${FOLDER}")
  message(FATAL_ERROR "no folder ${FOLDER} to zip")
endif()
find_program(zip_program zip REQUIRED)
find_program(touch_program touch REQUIRED)

get_filename_component(parent "${FOLDER}" DIRECTORY)
get_filename_component(top "${FOLDER}" NAME)
file(GLOB_RECURSE members LIST_DIRECTORIES true RELATIVE "${parent}" "${FOLDER}/*")
list(APPEND members "${top}")
list(SORT members COMPARE STRING)

# The modes that the zip keeps, whatever the files had.
set(programs "")
foreach(program IN LISTS EXECUTABLES)
  if(NOT EXISTS "${FOLDER}/${program}" OR IS_DIRECTORY "${FOLDER}/${program}")
    message(FATAL_ERROR "no program ${program} in ${FOLDER}")
  endif()
  list(APPEND programs "${top}/${program}")
endforeach()
foreach(member IN LISTS members)
  if(IS_DIRECTORY "${parent}/${member}" OR member IN_LIST programs)
    file(CHMOD "${parent}/${member}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                                 WORLD_READ WORLD_EXECUTE)
  else()
    file(CHMOD "${parent}/${member}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  endif()
endforeach()
execute_process(COMMAND ${touch_program} -h -d @${SOURCE_DATE_EPOCH} ${members}
                WORKING_DIRECTORY "${parent}" COMMAND_ERROR_IS_FATAL ANY)

# zip takes the names one a line, in this order; a zip keeps the local time,
# so the zone is UTC; its options from the environment (ZIPOPT, ZIP) stay out.
string(REPLACE ";" "\n" list "${members}")
set(list_file "${ZIP}.members")
file(WRITE "${list_file}" "${list}\n")
file(REMOVE "${ZIP}")
set(ENV{TZ} UTC0)
set(ENV{LC_ALL} C.UTF-8)
unset(ENV{ZIPOPT})
unset(ENV{ZIP})
execute_process(COMMAND ${zip_program} -q -X -@ "${ZIP}"
                INPUT_FILE "${list_file}" WORKING_DIRECTORY "${parent}" RESULT_VARIABLE failed)
file(REMOVE "${list_file}")
if(failed)
  file(REMOVE "${ZIP}")
  message(FATAL_ERROR "zip could not make ${ZIP}: ${failed}")
endif()
