# pugixml for a cross build: Debian ships pugixml for the host only, so the
# build compiles the source of Debian's own package with the target's
# compiler into a static library, pugixml::pugixml, as find_package(pugixml)
# gives on the host. scripts/install-deps fetches that source with
# `apt-get source pugixml` into a cache folder outside the work tree:
# /var/cache/qvfm when run as root, else ${XDG_CACHE_HOME:-~/.cache}/qvfm.
# QVFM_PUGIXML_SOURCE_DIR names another unpacked source tree.
#
# The source must be the host package's version (its header is the host's
# /usr/include/pugixml.hpp), so that the Windows tool reads documents
# exactly as the Linux one does.

# PUGIXML_VERSION of a pugixml.hpp, as "1.13" (the header writes 1130).
function(qvfm_pugixml_version header out)
  if(NOT EXISTS ${header})
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  file(STRINGS ${header} line REGEX "define[ \t]+PUGIXML_VERSION[ \t]+[0-9]+")
  string(REGEX REPLACE ".*PUGIXML_VERSION[ \t]+([0-9]+).*" "\\1" number "${line}")
  math(EXPR major "${number} / 1000")
  math(EXPR minor "${number} % 1000 / 10")
  set(${out} ${major}.${minor} PARENT_SCOPE)
endfunction()

qvfm_pugixml_version(${QVFM_HOST_HEADERS_DIR}/pugixml.hpp QVFM_PUGIXML_HOST_VERSION)
if(NOT QVFM_PUGIXML_HOST_VERSION)
  message(FATAL_ERROR "${QVFM_HOST_HEADERS_DIR}/pugixml.hpp is missing "
          "(Debian's libpugixml-dev: scripts/install-deps)")
endif()
if(NOT QVFM_PUGIXML_SOURCE_DIR)
  set(cache_folders /var/cache/qvfm)
  if(DEFINED ENV{XDG_CACHE_HOME})
    list(APPEND cache_folders $ENV{XDG_CACHE_HOME}/qvfm)
  endif()
  list(APPEND cache_folders $ENV{HOME}/.cache/qvfm)
  foreach(folder IN LISTS cache_folders)
    if(EXISTS ${folder}/pugixml-${QVFM_PUGIXML_HOST_VERSION}/src/pugixml.cpp)
      set(found ${folder}/pugixml-${QVFM_PUGIXML_HOST_VERSION})
      break()
    endif()
  endforeach()
  if(NOT found)
    string(REPLACE ";" ", " cache_folders "${cache_folders}")
    message(FATAL_ERROR "pugixml ${QVFM_PUGIXML_HOST_VERSION}'s source is in none "
            "of ${cache_folders}: scripts/install-deps fetches it, or set "
            "QVFM_PUGIXML_SOURCE_DIR (or QVFM_TOOL_PUGIXML=OFF for a tool "
            "without lint, refs and tree)")
  endif()
  set(QVFM_PUGIXML_SOURCE_DIR ${found} CACHE PATH
      "pugixml's source tree (Debian's source package), built for the target")
endif()
qvfm_pugixml_version(${QVFM_PUGIXML_SOURCE_DIR}/src/pugixml.hpp QVFM_PUGIXML_SOURCE_VERSION)
if(NOT QVFM_PUGIXML_SOURCE_VERSION VERSION_EQUAL QVFM_PUGIXML_HOST_VERSION)
  message(FATAL_ERROR "${QVFM_PUGIXML_SOURCE_DIR} is pugixml "
          "${QVFM_PUGIXML_SOURCE_VERSION}, the host's package "
          "${QVFM_PUGIXML_HOST_VERSION}: the Windows tool must read documents "
          "as the Linux one does")
endif()
message(STATUS "pugixml ${QVFM_PUGIXML_SOURCE_VERSION} from ${QVFM_PUGIXML_SOURCE_DIR}")

add_library(qvfm_pugixml STATIC ${QVFM_PUGIXML_SOURCE_DIR}/src/pugixml.cpp)
target_include_directories(qvfm_pugixml SYSTEM PUBLIC ${QVFM_PUGIXML_SOURCE_DIR}/src)
# Its code is not ours to keep warning-free.
target_compile_options(qvfm_pugixml PRIVATE -w)
add_library(pugixml::pugixml ALIAS qvfm_pugixml)
