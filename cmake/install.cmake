# Installation: the headers, the shared library, a CMake package exporting
# qvfm::qvfm, a pkg-config file and the Python binding.
include(CMakePackageConfigHelpers)

# Components, for the packages (cmake/packaging.cmake): the shared object in
# runtime, its .so link with everything for building hosts in development
# (the default component), the tool in tools.
install(TARGETS qvfm EXPORT qvfmTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
          COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# The test kit (qv/testing.h), for building hosts' tests: development.
install(TARGETS qvfm_testing EXPORT qvfmTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development)
# Its GoogleTest adapter links GTest::gtest, which the host finds itself;
# a GoogleTest built from source here is no package to depend on.
if(TARGET qvfm_testing_gtest AND NOT QVFM_GOOGLETEST_SOURCE_DIR)
  install(TARGETS qvfm_testing_gtest EXPORT qvfmTargets)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/include/qv/testing.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv)
install(FILES ${PROJECT_SOURCE_DIR}/include/qv/testing/gtest.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv/testing)
install(FILES ${PROJECT_SOURCE_DIR}/include/qv/enable_stage.h
              ${PROJECT_SOURCE_DIR}/include/qv/feature.h
              ${PROJECT_SOURCE_DIR}/include/qv/feature_manager.h
              ${PROJECT_SOURCE_DIR}/include/qv/feature_manager_c.h
              ${PROJECT_SOURCE_DIR}/include/qv/feature_usage.h
              ${PROJECT_BINARY_DIR}/include/qv/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qv)

# The Python binding, a single ctypes module beside the development files:
# hosts put share/qvfm/python on PYTHONPATH. It is no extension module, so it
# needs no interpreter-specific folder.
install(FILES ${PROJECT_SOURCE_DIR}/bindings/python/qvfm.py
              ${PROJECT_SOURCE_DIR}/bindings/python/qvfm_testing.py
        DESTINATION ${CMAKE_INSTALL_DATADIR}/qvfm/python)

set(QVFM_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qvfm)
install(EXPORT qvfmTargets NAMESPACE qvfm:: DESTINATION ${QVFM_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/qvfmConfig.cmake.in
  ${PROJECT_BINARY_DIR}/qvfmConfig.cmake
  INSTALL_DESTINATION ${QVFM_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_BINDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/qvfmConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/qvfmConfig.cmake
              ${PROJECT_BINARY_DIR}/qvfmConfigVersion.cmake
              ${PROJECT_SOURCE_DIR}/cmake/qvfmFeatureHeader.cmake
        DESTINATION ${QVFM_CMAKE_DIR})

# pkg-config: the prefix is found from the file's own place, so the package
# stays correct when installed with `cmake --install --prefix`; absolute
# install directories are used as they are.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(QVFM_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
  set(QVFM_PC_LIBDIR "${CMAKE_INSTALL_LIBDIR}")
else()
  file(RELATIVE_PATH QVFM_PC_UP "/${CMAKE_INSTALL_LIBDIR}/pkgconfig" "/")
  string(REGEX REPLACE "/$" "" QVFM_PC_UP "${QVFM_PC_UP}")
  set(QVFM_PC_PREFIX "\${pcfiledir}/${QVFM_PC_UP}")
  set(QVFM_PC_LIBDIR "\${exec_prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(QVFM_PC_INCLUDEDIR "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(QVFM_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
configure_file(${PROJECT_SOURCE_DIR}/cmake/qvfm.pc.in
               ${PROJECT_BINARY_DIR}/qvfm.pc @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/qvfm-testing.pc.in
               ${PROJECT_BINARY_DIR}/qvfm-testing.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/qvfm.pc ${PROJECT_BINARY_DIR}/qvfm-testing.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# The licence and the copyright file (which also names what the Windows
# build links in statically). A component of their own, which the Debian
# packages leave out: each package carries the copyright file in its own
# doc folder, and Debian's common licences hold the licence text.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)
