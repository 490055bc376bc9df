# Boost::headers for a cross build: the host's Boost headers, seen through a
# folder in the build tree that holds nothing but a link to boost/, so that
# no other header of the host system can be found instead of the target's.
# Everything qvfm uses of Boost is header-only.
set(QVFM_STAGED_BOOST_DIR ${PROJECT_BINARY_DIR}/staged-boost/include)
if(NOT EXISTS ${QVFM_HOST_BOOST_INCLUDE_DIR}/boost/version.hpp)
  message(FATAL_ERROR
    "no Boost headers in ${QVFM_HOST_BOOST_INCLUDE_DIR} (QVFM_HOST_BOOST_INCLUDE_DIR)")
endif()
file(MAKE_DIRECTORY ${QVFM_STAGED_BOOST_DIR})
file(CREATE_LINK ${QVFM_HOST_BOOST_INCLUDE_DIR}/boost
     ${QVFM_STAGED_BOOST_DIR}/boost SYMBOLIC)

file(STRINGS ${QVFM_STAGED_BOOST_DIR}/boost/version.hpp QVFM_BOOST_VERSION_LINE
     REGEX "^#define BOOST_VERSION [0-9]+")
string(REGEX REPLACE ".* ([0-9]+)$" "\\1" QVFM_BOOST_VERSION
       "${QVFM_BOOST_VERSION_LINE}")
if(QVFM_BOOST_VERSION LESS 107400)
  message(FATAL_ERROR "Boost 1.74 or later is needed (found ${QVFM_BOOST_VERSION})")
endif()

add_library(Boost::headers INTERFACE IMPORTED)
set_target_properties(Boost::headers PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${QVFM_STAGED_BOOST_DIR})
