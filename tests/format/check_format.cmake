# cmake -DCLANG_FORMAT=<program> -DSOURCE_DIR=<tree> -P check_format.cmake
# Fails when clang-format would change any C++ file of the tree's source
# folders, naming each place, or when clang-format is missing
# (debian/control names it; tools/install-deps.sh installs it).
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format is missing: install it (make deps)")
endif()

set(folders bench calc convert tests tools ui)
set(patterns "")
foreach(folder IN LISTS folders)
  foreach(extension cpp h c)
    list(APPEND patterns ${SOURCE_DIR}/${folder}/*.${extension})
  endforeach()
endforeach()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${SOURCE_DIR} ${patterns})
# The web tests' npm packages are others' code.
list(FILTER files EXCLUDE REGEX "(^|/)node_modules/")

set(checked ${files})
list(SORT checked)
list(LENGTH checked count)
if(count EQUAL 0)
  message(FATAL_ERROR "no C++ file found under ${SOURCE_DIR}")
endif()
if(NOT EXISTS ${SOURCE_DIR}/.clang-format)
  message(FATAL_ERROR "${SOURCE_DIR}/.clang-format is missing")
endif()

execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "${version}: ${count} files")
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run --Werror ${checked}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "these files differ from what clang-format writes (clang-format -i FILE gives it)")
endif()
