# The unpacked package holds what a user expects and nothing else, and says
# what it needs: the program's libraries, found by dh_shlibdeps, its
# platform plugin for Wayland and its font.
#   cmake -DDEB=... -DUNPACKED=... -DVERSION=... -DDPKG_DEB=dpkg-deb -P contents.cmake
cmake_minimum_required(VERSION 3.25)

set(expected
  usr/bin/manevr
  usr/share/applications/manevr.desktop
  usr/share/doc/manevr/changelog.gz
  usr/share/doc/manevr/copyright
  usr/share/icons/hicolor/scalable/apps/manevr.svg
  usr/share/man/man1/manevr.1.gz
  usr/share/metainfo/io.github.manevr.manevr.metainfo.xml
)
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${UNPACKED}" "${UNPACKED}/*")
list(SORT files)
if(NOT files STREQUAL expected)
  set(extra ${files})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${files})
  message(FATAL_ERROR "the package's files differ from those expected\n  extra: ${extra}\n  missing: ${missing}")
endif()
execute_process(COMMAND test -x "${UNPACKED}/usr/bin/manevr" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "usr/bin/manevr is not executable")
endif()

execute_process(COMMAND "${DPKG_DEB}" --field "${DEB}" Package Version Depends
                OUTPUT_VARIABLE control RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb cannot read ${DEB}")
endif()
foreach(line IN ITEMS "Package: manevr" "Version: ${VERSION}")
  string(FIND "${control}" "${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks '${line}':\n${control}")
  endif()
endforeach()
string(REGEX MATCH "Depends: [^\n]*" depends "${control}")
# Debian 13 renamed libqt6core6 for its 64-bit time_t (libqt6core6t64).
foreach(package IN ITEMS libqt6widgets6 libqt6gui6 "libqt6core6(t64)?" libstdc\\+\\+6 libc6 qt6-wayland fonts-liberation)
  if(NOT depends MATCHES "(: |, )${package}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${package}: ${depends}")
  endif()
endforeach()

# The software centres' metadata names this version among its releases.
file(READ "${UNPACKED}/usr/share/metainfo/io.github.manevr.manevr.metainfo.xml" metainfo)
string(REPLACE "." "\\." version_pattern "${VERSION}")
if(NOT metainfo MATCHES "<release version=\"${version_pattern}\" date=\"[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\"/>")
  message(FATAL_ERROR "the metainfo has no release ${VERSION}:\n${metainfo}")
endif()
