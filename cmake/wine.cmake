# The Wine side of a Windows cross build (cmake/mingw-w64-x86_64.cmake):
# - the target wine_prefix makes, once at build time, since making one takes
#   seconds and parallel first runs would race, two prefixes:
#   MANEVR_WINE_TEMPLATE, in which no Wine runs after it is made, so that a
#   test may copy it while others run (tests/ui/win32), and the tests'
#   MANEVR_WINEPREFIX, a copy of it, in which the core tests run;
# - the CTest fixture `wine` starts the tests' prefix's server before the
#   tests and ends it after them, so that CTest is not left waiting on it;
# - MANEVR_WINE_TEST_PROPERTIES are the test properties of every test that
#   runs a program under Wine.
#
#   add_test(NAME t COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} program.exe)
#   set_tests_properties(t PROPERTIES ${MANEVR_WINE_TEST_PROPERTIES})
set(MANEVR_WINE_TEMPLATE ${MANEVR_WINEPREFIX}-template)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 manevr_wine_run)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 manevr_wine)
list(GET CMAKE_CROSSCOMPILING_EMULATOR 2 manevr_wineserver)
# Made anew when Wine changes: a prefix older than Wine's wine.inf is
# brought up to date by the first program run in it, which rewrites its
# modules, and the window tests' copies link those.
find_file(MANEVR_WINE_INF wine.inf PATHS /usr/share/wine /usr/local/share/wine NO_DEFAULT_PATH)
set(manevr_wine_inf "")
if(MANEVR_WINE_INF)
  set(manevr_wine_inf ${MANEVR_WINE_INF})
endif()
add_custom_command(OUTPUT ${MANEVR_WINE_TEMPLATE}/system.reg ${MANEVR_WINEPREFIX}/system.reg
  COMMAND ${manevr_wine_run} ${manevr_wine} ${manevr_wineserver} ${MANEVR_WINE_TEMPLATE} --create-prefix
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --copy-prefix ${MANEVR_WINE_TEMPLATE}
  DEPENDS ${manevr_wine_run} ${manevr_wine_inf}
  COMMENT "Making the Wine prefixes ${MANEVR_WINE_TEMPLATE} and ${MANEVR_WINEPREFIX}"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${MANEVR_WINE_TEMPLATE}/system.reg ${MANEVR_WINEPREFIX}/system.reg)

add_test(NAME wine.start_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start-server)
add_test(NAME wine.stop_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop-server)
set_tests_properties(wine.start_server PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop_server PROPERTIES FIXTURES_CLEANUP wine)

set(MANEVR_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine)
