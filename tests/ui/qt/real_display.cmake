# The program on real displays, worked through the accessibility bus as a
# screen reader works it (screen_reader_test.py): on an X server (Xvfb) and
# natively on a Wayland compositor (headless weston), each test with a
# display and a D-Bus session of its own. Included by this folder and by
# the checks of the built package.
#
#   manevr_real_display_test(NAME <test> PROGRAM <path> | ENTRY <desktop file> PATH <dir>
#                            [WAYLAND] [ARGS <screen_reader_test.py options>...])

enable_language(C)
find_program(MANEVR_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # the one with pyatspi
find_program(MANEVR_DBUS_RUN_SESSION dbus-run-session REQUIRED)
find_program(MANEVR_XVFB Xvfb REQUIRED)
find_program(MANEVR_WESTON weston REQUIRED)
find_program(MANEVR_WESTON_SCREENSHOOTER weston-screenshooter REQUIRED)
find_package(PkgConfig REQUIRED)
# For the test's compositor module: libweston 14 (Debian 13) holds its
# desktop part; libweston 10 (Debian 12) has it in a library beside.
pkg_check_modules(MANEVR_LIBWESTON QUIET IMPORTED_TARGET libweston-14)
if(NOT MANEVR_LIBWESTON_FOUND)
  pkg_check_modules(MANEVR_LIBWESTON REQUIRED IMPORTED_TARGET libweston-10 libweston-desktop-10)
endif()

if(NOT TARGET manevr_weston_close)
  add_library(manevr_weston_close MODULE ${CMAKE_CURRENT_LIST_DIR}/weston_close.c)
  target_link_libraries(manevr_weston_close PRIVATE PkgConfig::MANEVR_LIBWESTON)
  set_target_properties(manevr_weston_close PROPERTIES PREFIX "" OUTPUT_NAME weston_close)
endif()

function(manevr_real_display_test)
  cmake_parse_arguments(PARSE_ARGV 0 TEST "WAYLAND" "NAME;PROGRAM;ENTRY;PATH" "ARGS")
  set(command ${MANEVR_DBUS_RUN_SESSION} -- ${MANEVR_SYSTEM_PYTHON} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/screen_reader_test.py)
  if(TEST_PROGRAM)
    list(APPEND command --program ${TEST_PROGRAM})
  else()
    list(APPEND command --entry ${TEST_ENTRY} --path ${TEST_PATH})
  endif()
  if(TEST_WAYLAND)
    list(APPEND command --wayland --weston-module $<TARGET_FILE:manevr_weston_close>)
  endif()
  add_test(NAME ${TEST_NAME} COMMAND ${command} ${TEST_ARGS})
  set_tests_properties(${TEST_NAME} PROPERTIES TIMEOUT 900 LABELS real-display)
endfunction()
