# The Wine side of a Windows cross build (cmake/mingw-w64-x86_64.cmake):
# - the target wine_prefix makes the build's Wine prefix once, at build
#   time, since making one takes seconds and parallel first runs would race;
# - the CTest fixture `wine` starts the prefix's server before the tests and
#   ends it after them, so that CTest is not left waiting on it;
# - MANEVR_WINE_TEST_PROPERTIES are the test properties of every test that
#   runs a program under Wine.
#
#   add_test(NAME t COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} program.exe)
#   set_tests_properties(t PROPERTIES ${MANEVR_WINE_TEST_PROPERTIES})
set(manevr_wine_stamp ${MANEVR_WINEPREFIX}/system.reg)
add_custom_command(OUTPUT ${manevr_wine_stamp}
  COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --create-prefix
  COMMENT "Making the Wine prefix ${MANEVR_WINEPREFIX}"
  VERBATIM)
add_custom_target(wine_prefix ALL DEPENDS ${manevr_wine_stamp})

add_test(NAME wine.start_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start-server)
add_test(NAME wine.stop_server COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop-server)
set_tests_properties(wine.start_server PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine.stop_server PROPERTIES FIXTURES_CLEANUP wine)

set(MANEVR_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine)
