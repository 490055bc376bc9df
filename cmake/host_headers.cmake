# Header-only libraries for a cross build, taken from the host: Boost (all
# qvfm uses of it is header-only), CLI11 and nlohmann-json for the tool. The
# target has none of them, so each is seen through a folder in the build tree
# that holds nothing but a link to its own headers: no other header of the
# host system can be found instead of the target's.
#
# QVFM_HOST_HEADERS_DIR (default /usr/include) is where the host keeps them.

# Defines the imported target `target` whose include folder shows only
# `subfolder` of the host's headers (a folder such as boost, or one file).
function(qvfm_host_headers target subfolder)
  set(source ${QVFM_HOST_HEADERS_DIR}/${subfolder})
  set(staged ${PROJECT_BINARY_DIR}/host-headers/${target})
  string(REPLACE "::" "-" staged "${staged}")
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing (QVFM_HOST_HEADERS_DIR)")
  endif()
  file(MAKE_DIRECTORY ${staged})
  file(CREATE_LINK ${source} ${staged}/${subfolder} SYMBOLIC)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${staged})
endfunction()

qvfm_host_headers(Boost::headers boost)
file(STRINGS ${QVFM_HOST_HEADERS_DIR}/boost/version.hpp QVFM_BOOST_VERSION_LINE
     REGEX "^#define BOOST_VERSION [0-9]+")
string(REGEX REPLACE ".* ([0-9]+)$" "\\1" QVFM_BOOST_VERSION
       "${QVFM_BOOST_VERSION_LINE}")
if(QVFM_BOOST_VERSION LESS 107400)
  message(FATAL_ERROR "Boost 1.74 or later is needed (found ${QVFM_BOOST_VERSION})")
endif()

if(QVFM_BUILD_TOOLS)
  qvfm_host_headers(CLI11::CLI11 CLI)
  qvfm_host_headers(nlohmann_json::nlohmann_json nlohmann)
endif()
