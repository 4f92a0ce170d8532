# What the build's -P scripts check of their -D arguments first: each named
# one is given, and SOURCE_DATE_EPOCH, where named, is seconds since 1970.
#   manevr_script_arguments(reproducible_zip.cmake FOLDER ZIP SOURCE_DATE_EPOCH)
#   # cmake -DFOLDER=site -P reproducible_zip.cmake
#   #   -> "reproducible_zip.cmake needs -DZIP=..."
function(manevr_script_arguments script)
  foreach(argument IN LISTS ARGN)
    if("${${argument}}" STREQUAL "")
      message(FATAL_ERROR "${script} needs -D${argument}=...")
    endif()
  endforeach()
  if("SOURCE_DATE_EPOCH" IN_LIST ARGN AND NOT SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is seconds since 1970, not '${SOURCE_DATE_EPOCH}'")
  endif()
endfunction()
