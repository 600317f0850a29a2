# Cross-builds for 64-bit Windows with Debian's mingw-w64 (posix threads, for std::thread) and
# runs what it builds under wine, in a wine prefix of the build tree's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The compiler's own libraries linked in, so that the programs run without its DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# A Unix TMPDIR would be taken for the programs' temporary folder, where Windows has no such path.
set(CMAKE_CROSSCOMPILING_EMULATOR
    env -u TMPDIR WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all wine)
