# Build for the browser with Debian's emscripten (the system clang and lld,
# binaryen): Debian's own toolchain file, with the programs' tests run under
# Node. emscripten reports a 32-bit x86 target; the core takes the software
# backend there (../CMakeLists.txt).
#
#   NODE_PATH=/usr/share/nodejs cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake
#
# emcc itself runs scripts under Node that need Debian's JavaScript modules:
# where the node is not Debian's, NODE_PATH must name /usr/share/nodejs (the
# Makefile sets it).
find_program(MANEVR_NODE NAMES nodejs node REQUIRED)
# emscripten 3.1.6's loader takes Node 18's and 20's built-in fetch for a
# browser's and fails on a file path; without it, it reads the file.
set(CMAKE_CROSSCOMPILING_EMULATOR ${MANEVR_NODE} --no-experimental-fetch)

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# Debian ships GoogleTest for the host only; build it from its sources.
set(MANEVR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")

# A C++ throw needs exception support in emscripten (without it, it aborts).
# emscripten's JavaScript-based exceptions, not WebAssembly's own
# instructions (-fwasm-exceptions): with emscripten 3.1.6 those work in
# Chromium and Firefox, but in WebKitGTK 2.50 no catch takes the throw, and
# every failure would end uncaught instead of in the error box. No eval and
# no new Function anywhere in the loader, so that a page's
# Content-Security-Policy can forbid both.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions -sDYNAMIC_EXECUTION=0")
