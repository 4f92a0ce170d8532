# Fails unless a program imports only DLLs that every Windows 10 and 11
# has: the system's own libraries and the C run-time that comes with it,
# never a DLL of the MinGW tool chain (libstdc++, libgcc, libwinpthread).
#   cmake -DOBJDUMP=x86_64-w64-mingw32-objdump -DPROGRAM=manevr.exe -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)
set(every_windows_has
  kernel32 user32 gdi32 comctl32 comdlg32 shell32 shlwapi advapi32 ole32 oleaut32
  uxtheme dwmapi imm32 version msvcrt ucrtbase)

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${result}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" imports "${headers}")
if(NOT imports)
  message(FATAL_ERROR "no imported DLL found in the headers of ${PROGRAM}")
endif()

set(foreign "")
foreach(import IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: *" "" dll "${import}")
  string(TOLOWER "${dll}" name)
  string(REGEX REPLACE "\\.dll$" "" name "${name}")
  # The universal C run-time's API sets are part of Windows 10 and 11.
  if(NOT name IN_LIST every_windows_has AND NOT name MATCHES "^api-ms-win-crt-[a-z0-9-]+$")
    list(APPEND foreign ${dll})
  endif()
  message(STATUS "imports ${dll}")
endforeach()
if(foreign)
  message(FATAL_ERROR "${PROGRAM} imports DLLs that Windows does not bring: ${foreign}")
endif()
