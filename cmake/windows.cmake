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

# Version resources and manifests (cmake/windows/), compiled with windres.
enable_language(RC)

# Gives `target` (a DLL or a program) a version resource from the project's
# version and the manifest cmake/windows/qvfm.manifest: long paths, and
# UTF-8 as the ANSI code page. A program's manifest is resource 1, a DLL's
# resource 2; the process settings take effect from the program's.
function(qvfm_windows_resources target description)
  get_target_property(type ${target} TYPE)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  if(type STREQUAL "EXECUTABLE")
    set(QVFM_RC_FILE_TYPE VFT_APP)
    set(QVFM_RC_MANIFEST_ID 1)
    set(QVFM_RC_FILE_NAME ${name}.exe)
  else()
    set(QVFM_RC_FILE_TYPE VFT_DLL)
    set(QVFM_RC_MANIFEST_ID 2)
    set(QVFM_RC_FILE_NAME ${name}.dll)
  endif()
  set(QVFM_RC_DESCRIPTION ${description})
  set(QVFM_RC_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/qvfm.manifest)
  set(rc ${PROJECT_BINARY_DIR}/windows-resources/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${QVFM_RC_MANIFEST})
endfunction()
