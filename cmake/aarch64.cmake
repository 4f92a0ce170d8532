# Cross build for 64-bit Arm Linux with Debian's cross compiler; the tests
# run under user-mode QEMU with the Arm libraries of the cross toolchain.
# There is no x87 there: the core takes the software backend.
#
#   cmake -S . -B build/aarch64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(MANEVR_CROSS_TRIPLE aarch64-linux-gnu)
set(CMAKE_C_COMPILER ${MANEVR_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${MANEVR_CROSS_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${MANEVR_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/${MANEVR_CROSS_TRIPLE})

# Debian ships GoogleTest for the host only; build it from its sources.
set(MANEVR_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
