# Installs the build into a fresh prefix and checks that the desktop finds
# the program there: the executable, a valid menu entry that starts it by
# name, the icon the entry names, the software centres' metadata and the
# manual page.
#   cmake -DBUILD_DIR=... -DPREFIX=... [-DVALIDATE=desktop-file-validate] -P installed_files.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(program "${PREFIX}/bin/manevr")
set(entry "${PREFIX}/share/applications/manevr.desktop")
set(icon "${PREFIX}/share/icons/hicolor/scalable/apps/manevr.svg")
set(metainfo "${PREFIX}/share/metainfo/io.github.manevr.manevr.metainfo.xml")
set(manual "${PREFIX}/share/man/man1/manevr.1")
foreach(path IN ITEMS "${program}" "${entry}" "${icon}" "${metainfo}" "${manual}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}\n${output}")
  endif()
endforeach()
execute_process(COMMAND test -x "${program}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "not executable: ${program}")
endif()

file(STRINGS "${entry}" lines)
foreach(expected IN ITEMS "Type=Application" "Name=Manevr" "Exec=manevr" "Icon=manevr" "Terminal=false")
  if(NOT expected IN_LIST lines)
    message(FATAL_ERROR "${entry} lacks the line ${expected}")
  endif()
endforeach()

file(READ "${icon}" picture)
if(NOT picture MATCHES "<svg[^>]*xmlns=\"http://www.w3.org/2000/svg\"")
  message(FATAL_ERROR "${icon} is no SVG image")
endif()

if(VALIDATE)
  execute_process(COMMAND "${VALIDATE}" "${entry}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${entry} is not a valid desktop entry:\n${output}")
  endif()
endif()
file(REMOVE_RECURSE "${PREFIX}")
