# Cross-building the Windows programs on Debian with MinGW-w64 (the POSIX threads flavour, whose
# C++ library has std::thread and std::mutex). The libraries built for it (SDL2, libpng, zlib) are
# in ORVA_WINDOWS_PREFIX, which scripts/build-windows.sh fills; Wine runs the programs for the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(ORVA_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${ORVA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ORVA_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${ORVA_MINGW_TRIPLET}-windres)

# The prefix is passed on to try_compile's own projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ORVA_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${ORVA_MINGW_TRIPLET} ${ORVA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# CLI11 is headers only: the libraries script makes it a package of the prefix.
set(CLI11_DIR ${ORVA_WINDOWS_PREFIX}/lib/cmake/CLI11)

# pkg-config answers for the prefix only, never with the host's libraries.
if(ORVA_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} ${ORVA_WINDOWS_PREFIX}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# One .exe a program, with the compiler's runtime linked in: the ZIP needs no DLLs beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# The build's own tools (the image tool compiling the screen images) run under Wine, in a Wine
# prefix of the build's own so that the user's is never touched.
set(ORVA_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine CACHE PATH "The Wine prefix the build's tools run in")
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${ORVA_WINE_PREFIX} WINEDEBUG=-all wine)

# The ZIP's programs are stripped by the cross toolchain's own strip.
set(CMAKE_STRIP ${ORVA_MINGW_TRIPLET}-strip CACHE FILEPATH "")
