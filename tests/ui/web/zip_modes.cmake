# The web zip's modes, as cmake/reproducible_zip.cmake writes them for the
# site: every file rw-r--r-- (the .wasm that the linker marks as a program
# among them) and every folder rwxr-xr-x, whatever the umask left.
#   cmake -DSITE=build/web/site -DWORK=<scratch folder> -P tests/ui/web/zip_modes.cmake
cmake_minimum_required(VERSION 3.25)
foreach(argument SITE WORK)
  if("${${argument}}" STREQUAL "")
    message(FATAL_ERROR "zip_modes.cmake needs -D${argument}=...")
  endif()
endforeach()
# The module, under the name that the build took from its content.
file(GLOB module RELATIVE "${SITE}" "${SITE}/manevr.*.wasm")
list(LENGTH module modules)
if(NOT modules EQUAL 1)
  message(FATAL_ERROR "no site at ${SITE} (${modules} modules manevr.*.wasm): make build-web")
endif()
find_program(zipinfo_program zipinfo REQUIRED)
file(REMOVE_RECURSE "${WORK}")
set(stage "${WORK}/manevr-web")
file(COPY "${SITE}/" DESTINATION "${stage}")
# As a build under a tight umask would leave them, and the .wasm a program.
file(CHMOD_RECURSE "${stage}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE
     DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
file(CHMOD "${stage}/${module}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
     WORLD_READ WORLD_EXECUTE)
execute_process(COMMAND ${CMAKE_COMMAND} -DFOLDER=${stage} -DZIP=${WORK}/site.zip -DSOURCE_DATE_EPOCH=1797906484
                        -P ${CMAKE_CURRENT_LIST_DIR}/../../../cmake/reproducible_zip.cmake
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${zipinfo_program} -1 "${WORK}/site.zip" OUTPUT_VARIABLE names COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${zipinfo_program} -s "${WORK}/site.zip" OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^\n]+\n" lines "${listing}")
set(wrong "")
set(files 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^-")
    math(EXPR files "${files} + 1")
    if(NOT line MATCHES "^-rw-r--r-- ")
      string(APPEND wrong "${line}")
    endif()
  elseif(line MATCHES "^d" AND NOT line MATCHES "^drwxr-xr-x ")
    string(APPEND wrong "${line}")
  endif()
endforeach()
string(FIND "${names}" "manevr-web/${module}\n" found)
if(found EQUAL -1 OR files LESS 5)
  message(FATAL_ERROR "the zip lacks the site:\n${listing}")
endif()
if(NOT wrong STREQUAL "")
  message(FATAL_ERROR "modes other than rw-r--r-- for files and rwxr-xr-x for folders:\n${wrong}")
endif()
file(REMOVE_RECURSE "${WORK}")
