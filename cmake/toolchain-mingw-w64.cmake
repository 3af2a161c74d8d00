# SPDX-License-Identifier: MIT
# Cross-builds the program for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-win32,
# the win32 thread model). The C and C++ runtimes are linked in statically, so steamhp.exe needs
# only the DLLs every Windows has (KERNEL32, msvcrt). The tests built here run under Wine.
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/toolchain-mingw-w64.cmake
# (`make windows` does this.)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(steamhp_mingw x86_64-w64-mingw32)
find_program(CMAKE_C_COMPILER NAMES ${steamhp_mingw}-gcc-win32 ${steamhp_mingw}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${steamhp_mingw}-g++-win32 ${steamhp_mingw}-g++ REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${steamhp_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${steamhp_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Wine with a prefix of the build folder's own, and none of its debugging messages.
find_program(steamhp_wine wine)
if(steamhp_wine)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix
                                    WINEDEBUG=-all ${steamhp_wine})
endif()
