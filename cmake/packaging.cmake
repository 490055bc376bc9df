# Debian packages through CPack, split as a Debian maintainer would:
#   libqvfm1     the shared library (component runtime)
#   libqvfm-dev  the headers, the CMake package, pkg-config and the .so link
#                (component development)
#   qvfm-tools   the qvfm tool, its man pages, completions and the schema
#                (component tools)
#   qvfm-prune   qvfm-prune and its man page, where it is built (component
#                prune): it needs clang's libraries, which the tool does not
# `cmake --build build/release --target package` writes the three .deb files
# into the build tree. Run-time dependencies come from dpkg-shlibdeps.
set(QVFM_MAINTAINER
    "qvfm maintainers <maintainers@users.noreply.c-seed-da0b3f22.example>")

# Each package carries its copyright file and a Debian changelog.
configure_file(${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
find_program(QVFM_GZIP gzip REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND ${QVFM_GZIP} -9nc ${PROJECT_BINARY_DIR}/packaging/changelog
          > ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog)
add_custom_target(qvfm_debian_changelog ALL
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz)
set(QVFM_PACKAGES runtime:libqvfm1 development:libqvfm-dev)
if(TARGET qvfm_tool)
  list(APPEND QVFM_PACKAGES tools:qvfm-tools)
endif()
if(TARGET qvfm_prune)
  list(APPEND QVFM_PACKAGES prune:qvfm-prune)
endif()
set(CPACK_COMPONENTS_ALL)
foreach(entry IN LISTS QVFM_PACKAGES)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 component)
  list(GET entry 1 package)
  list(APPEND CPACK_COMPONENTS_ALL ${component})
  string(TOUPPER ${component} upper)
  set(CPACK_DEBIAN_${upper}_PACKAGE_NAME ${package})
  set(CPACK_DEBIAN_${upper}_FILE_NAME DEB-DEFAULT)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright
                ${PROJECT_BINARY_DIR}/packaging/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package}
          COMPONENT ${component})
endforeach()

set(CPACK_GENERATOR DEB)
# The first line of each package's description is its synopsis; CPack adds
# a common one in front unless the summary is left at CPack's own default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_NAME qvfm)
set(CPACK_PACKAGE_VENDOR "the qvfm developers")
set(CPACK_PACKAGE_CONTACT ${QVFM_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${QVFM_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"feature-flag library for C++ hosts
qvfm answers, from any thread, whether a named feature of the host
application is enabled, at which life-cycle stage it stands, which
properties it carries and which values remote configuration set for
named attributes. It reads a runtime feature document and a built-in one,
and takes override pushes from a remote configuration service.

This package holds the shared library.")
# shlibs for hosts built against the package; ldconfig after (un)install.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
# (Own, empty maintainer scripts keep CPack from adding ldconfig calls.)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/debian/triggers
    ${PROJECT_SOURCE_DIR}/packaging/debian/postinst
    ${PROJECT_SOURCE_DIR}/packaging/debian/postrm)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS
    "libqvfm1 (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_ARCHITECTURE_DEPENDS ON)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"feature-flag library for C++ hosts (development files)
qvfm answers, from any thread, whether a named feature of the host
application is enabled, at which life-cycle stage it stands and which
properties and attributes it carries.

This package holds the C++17 header, the CMake package (find_package(qvfm))
and the pkg-config file for building hosts.")

set(CPACK_DEBIAN_TOOLS_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_TOOLS_DESCRIPTION
"command-line tool for qvfm feature documents
qvfm lists, checks, explains, compares, lints and draws the feature
documents of the qvfm feature-flag library, with the same code the
library runs, so the tool and the library never disagree.

This package holds the qvfm tool, its manual pages, shell completions for
bash, zsh and fish, and the XML Schema of feature documents for editors.")

set(CPACK_DEBIAN_PRUNE_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PRUNE_PACKAGE_RECOMMENDS "qvfm-tools (= ${PROJECT_VERSION}-1)")
set(CPACK_DEBIAN_PRUNE_DESCRIPTION
"retires a qvfm feature from C++ code and feature documents
qvfm-prune replaces every check of a feature whose answer is settled with
that answer and simplifies the code that becomes constant (if statements,
conditions, ?: and returns), parsing each translation unit of the compile
database with clang's own libraries. Checks it cannot prove safe to
rewrite are reported for a person to look at. It also removes the
feature's entries from runtime feature documents, byte for byte.

This package holds qvfm-prune, which 'qvfm prune' runs, and its manual
page.")

include(CPack)
