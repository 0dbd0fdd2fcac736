# Cross build for 64-bit Windows with Debian's mingw-w64 compilers (posix threads variant).
# Executables are linked statically, so a single .exe runs without any runtime DLL, and
# tests run under wine when one is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(LANGEXPORT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${LANGEXPORT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${LANGEXPORT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${LANGEXPORT_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${LANGEXPORT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread go into the .exe itself.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# wine64 runs the test programs. Its own diagnostics would mix into the streams the tests
# compare, and it maps file names through the host's character set, which must be UTF-8
# for the Chinese folder names to reach the disk.
find_program(LANGEXPORT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(LANGEXPORT_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR env WINEDEBUG=-all LC_ALL=C.UTF-8 ${LANGEXPORT_WINE64})
  # wine shows the build machine's "/" as drive Z:; build paths compiled into the tests need
  # it, since a bare "/work/..." would name the current drive's folder instead.
  set(LANGEXPORT_HOST_DRIVE "Z:")
endif()
