# GoogleTest and GMock built from source for the target (a cross build has no
# prebuilt ones): QVFM_GOOGLETEST_SOURCE_DIR names the sources, as Debian's
# googletest package installs them in /usr/src/googletest. The targets are
# the ones find_package(GTest) gives: GTest::gtest, GTest::gtest_main,
# GTest::gmock, GTest::gmock_main.
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${QVFM_GOOGLETEST_SOURCE_DIR}
                 ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Their code is not ours to keep warning-free.
foreach(target gtest gtest_main gmock gmock_main)
  target_compile_options(${target} PRIVATE -w)
endforeach()
