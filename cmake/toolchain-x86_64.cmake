# Cross build for Windows, x86_64, with Debian's mingw-w64 (posix threads).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TRIPLE}-windres)
# The Windows libraries that tools/setup builds: in ZELVAR_DEPS_DIR (the
# preset names the cache folder), or where $ZELVAR_DEPS says.
set(CMAKE_FIND_ROOT_PATH /usr/${TRIPLE})
if(DEFINED ENV{ZELVAR_DEPS})
  list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{ZELVAR_DEPS}/x86_64")
elseif(ZELVAR_DEPS_DIR)
  list(APPEND CMAKE_FIND_ROOT_PATH "${ZELVAR_DEPS_DIR}/x86_64")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
