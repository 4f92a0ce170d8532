# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the
# posix-thread flavour, whose libstdc++ has std::thread and std::mutex). The
# programs are linked statically (libgcc, libstdc++, winpthread), so that
# they import only DLLs that every Windows has. Tests run under Wine through
# cmake/wine_run.sh, in a Wine prefix inside the build folder.
#
#   cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(MANEVR_CROSS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${MANEVR_CROSS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MANEVR_CROSS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${MANEVR_CROSS_TRIPLE}-windres)
set(CMAKE_OBJDUMP ${MANEVR_CROSS_TRIPLE}-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/${MANEVR_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No MinGW runtime DLL beside the programs; release builds without symbols,
# which are two thirds of a program's size.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT -s)

# The 64-bit Wine loader itself where the distribution keeps it apart
# (Debian's /usr/lib/wine/wine64), else the `wine` launcher. Debian's
# launcher prefers a 32-bit loader when one is installed; the probe test of
# cmake/wine.cmake shows that a program really ran, 64-bit, either way.
find_program(MANEVR_WINE NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_DEFAULT_PATH)
find_program(MANEVR_WINE NAMES wine64 wine REQUIRED)
find_program(MANEVR_WINESERVER NAMES wineserver PATHS /usr/lib/wine /usr/lib64/wine REQUIRED)

# Everything Wine writes goes into the build folder: its prefix, and no
# menu entries or D-Bus session in the home folder.
set(MANEVR_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix CACHE PATH "Wine prefix of the tests")
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${MANEVR_WINE} ${MANEVR_WINESERVER} ${MANEVR_WINEPREFIX})

# Debian ships GoogleTest for the host only; build it from its sources.
set(MANEVR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
