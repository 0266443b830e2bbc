# Cross-compiling for 64-bit Windows with Debian's mingw-w64, POSIX threads flavour (std::thread
# and Qt's threads need it). Used for Qt itself as well as for the game, so that both are built
# by the same compiler with the same settings.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVIRNA_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVIRNA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVIRNA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVIRNA_MINGW_TRIPLE}-windres)

# Headers, libraries and CMake packages come from the mingw sysroot and from the prefixes given in
# CMAKE_PREFIX_PATH (the Windows Qt and GoogleTest), never from the host's /usr; programs from the
# host.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVIRNA_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
