# The package that dpkg has installed is the package file checked here,
# whole: the same version and the same files.
#   cmake -DDEB=... -DDPKG_DEB=dpkg-deb -DDPKG_QUERY=dpkg-query -P installed.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND "${DPKG_QUERY}" -W "-f=\${Version}" manevr OUTPUT_VARIABLE installed RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the package manevr is not installed")
endif()
execute_process(COMMAND "${DPKG_DEB}" -f "${DEB}" Version OUTPUT_VARIABLE packaged OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT installed STREQUAL packaged)
  message(FATAL_ERROR "installed is manevr ${installed}, the package file is ${packaged}")
endif()
execute_process(COMMAND "${DPKG_QUERY}" --control-show manevr md5sums OUTPUT_VARIABLE installed_sums)
execute_process(COMMAND "${DPKG_DEB}" --info "${DEB}" md5sums OUTPUT_VARIABLE packaged_sums)
if(NOT installed_sums STREQUAL packaged_sums OR installed_sums STREQUAL "")
  message(FATAL_ERROR "the installed files are not those of ${DEB}")
endif()
