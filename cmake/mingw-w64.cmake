# Cross-building for 64-bit Windows with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix: the posix thread model, which std::thread and
# std::mutex need). Binaries built for the target run under Wine through
# cmake/wine-run, so ctest runs every test as on Windows.
#
#   cmake --preset windows    (CMakePresets.json names this file)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QVFM_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QVFM_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QVFM_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QVFM_MINGW_TRIPLET}-windres)

# Libraries, headers and packages come from the MinGW sysroot only (its
# zlib among them); programs that run during the build come from the host.
# Packages under a CMAKE_PREFIX_PATH folder (a host built against an
# installed qvfm) are found too.
set(CMAKE_FIND_ROOT_PATH /usr/${QVFM_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The Wine prefix lives in the build tree: nothing outside it is touched.
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_CURRENT_LIST_DIR}/wine-run --prefix ${CMAKE_BINARY_DIR}/wine-prefix)

# Boost, CLI11 and nlohmann-json are header-only and MinGW has none of its
# own: the build uses the host's headers through folders that hold nothing
# else, so no other host header can be found (cmake/host_headers.cmake).
set(QVFM_HOST_HEADERS_DIR /usr/include CACHE PATH
    "Folder holding the host's boost/, CLI/ and nlohmann/ headers")
# GoogleTest and GMock are built from source for the target.
set(QVFM_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
    "GoogleTest sources, built for the target")
