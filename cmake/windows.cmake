# Windows builds (MinGW-w64, native or cross through cmake/mingw-w64.cmake).
#
# The C++ runtime is linked statically into every binary: qvfm.dll carries
# its own libstdc++, libgcc and winpthread, so a host needs nothing beside
# qvfm.dll (no libstdc++-6.dll, libgcc_s_seh-1.dll or libwinpthread-1.dll).
# The C runtime is the system's, shared by the DLL and its host, so memory
# allocated on one side may be freed on the other.
add_link_options(-static)
# The tests link zlib too: the static one, for the same reason.
set(ZLIB_USE_STATIC_LIBS ON)

# Programs and DLLs side by side, as Windows finds a program's DLLs in its
# own folder (the tests that load qvfm.dll need it there).
if(NOT DEFINED CMAKE_RUNTIME_OUTPUT_DIRECTORY)
  set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
endif()

# Under Wine, create the prefix once during the build, before the tests
# start many Wine processes at the same time.
if(CMAKE_CROSSCOMPILING AND CMAKE_CROSSCOMPILING_EMULATOR MATCHES "wine")
  set(QVFM_WINE_PREFIX_STAMP ${PROJECT_BINARY_DIR}/wine-prefix.stamp)
  add_custom_command(
    OUTPUT ${QVFM_WINE_PREFIX_STAMP}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} wineboot --init
    COMMAND ${CMAKE_COMMAND} -E touch ${QVFM_WINE_PREFIX_STAMP}
    COMMENT "Creating the Wine prefix for the tests"
    VERBATIM)
  add_custom_target(qvfm_wine_prefix ALL DEPENDS ${QVFM_WINE_PREFIX_STAMP})
endif()

# GCC 12 warns, wrongly, of overlapping copies inside libstdc++'s string
# concatenation at -O3 (GCC bug 105329); the code is fine.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND
   CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
