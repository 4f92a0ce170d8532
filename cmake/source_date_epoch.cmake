# The one time that every file a build makes carries where it would carry
# the clock's, so that the same commit gives the same bytes at any time:
# SOURCE_DATE_EPOCH from the environment of the configure step, else the
# time of debian/changelog's latest entry, the one of the version built (the
# Makefile and dpkg-buildpackage take the same). The configure step runs
# again when the changelog changes.
#   include(cmake/source_date_epoch.cmake)
#   # MANEVR_SOURCE_DATE_EPOCH is 1797906484 for the latest entry
#   #   -- Maintainer <...>  Tue, 22 Dec 2026 02:28:04 +0000
# Windows programs get it as their PE header's link time: MinGW-w64's ld
# writes SOURCE_DATE_EPOCH there when it is set, else the clock's, so every
# link runs with it, also a plain `cmake --build` with nothing set.
set(changelog ${PROJECT_SOURCE_DIR}/debian/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${changelog})
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(MANEVR_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  set(origin "SOURCE_DATE_EPOCH")
else()
  find_program(MANEVR_DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
  execute_process(COMMAND ${MANEVR_DPKG_PARSECHANGELOG} -l ${changelog} -S Timestamp
                  OUTPUT_VARIABLE MANEVR_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(origin "${changelog}")
endif()
if(NOT MANEVR_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  message(FATAL_ERROR "no time in seconds since 1970 from ${origin}: '${MANEVR_SOURCE_DATE_EPOCH}'")
endif()
unset(changelog)
unset(origin)

if(WIN32)
  set(CMAKE_CXX_LINKER_LAUNCHER
      ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${MANEVR_SOURCE_DATE_EPOCH} ${CMAKE_CXX_LINKER_LAUNCHER})
endif()
