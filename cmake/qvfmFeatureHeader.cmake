# qvfm_add_feature_header(TARGET <target> DOCUMENTS <file>... [BUILTIN]
#                         [NAMESPACE <ns>] [HEADER <name>])
#
# Generates, with `qvfm generate`, a C++ header that declares a qv::Feature
# handle and a name constant for every feature name of the documents (and of
# the built-in document with BUILTIN), in namespace <ns> (default: features),
# and lets <target> include it as <name> (default: qvfm_features.h). A name
# used through a constant is then either in the documents or a compile error.
#
# The header is regenerated when a document changes and rewritten only when
# its text changes, so the sources that include it are rebuilt only then.
# The command runs the qvfm of this package; set QVFM_EXECUTABLE to another
# (a cross build needs one that runs on the build machine).
#
# Part of the qvfm package: qvfmConfig.cmake includes this file, with
# QVFM_PACKAGE_BINDIR set to the package's bin directory.
find_program(QVFM_EXECUTABLE qvfm HINTS "${QVFM_PACKAGE_BINDIR}"
             DOC "The qvfm tool that qvfm_add_feature_header() runs")

function(qvfm_add_feature_header)
  cmake_parse_arguments(PARSE_ARGV 0 arg "BUILTIN" "TARGET;NAMESPACE;HEADER"
                        "DOCUMENTS")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR
      "qvfm_add_feature_header: unknown arguments: ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TARGET OR NOT TARGET "${arg_TARGET}")
    message(FATAL_ERROR
      "qvfm_add_feature_header: TARGET must name an existing target")
  endif()
  if(NOT arg_DOCUMENTS AND NOT arg_BUILTIN)
    message(FATAL_ERROR
      "qvfm_add_feature_header: give DOCUMENTS <file>... or BUILTIN")
  endif()
  if(NOT QVFM_EXECUTABLE)
    message(FATAL_ERROR
      "qvfm_add_feature_header: the qvfm tool was not found (install the "
      "package's tools, or set QVFM_EXECUTABLE)")
  endif()
  if(NOT arg_HEADER)
    set(arg_HEADER qvfm_features.h)
  endif()

  set(directory "${CMAKE_CURRENT_BINARY_DIR}/qvfm_generated/${arg_TARGET}")
  set(header "${directory}/${arg_HEADER}")
  set(stamp "${directory}/${arg_HEADER}.stamp")
  get_filename_component(header_directory "${header}" DIRECTORY)
  set(arguments generate --header "${header}")
  set(documents "")
  foreach(document IN LISTS arg_DOCUMENTS)
    get_filename_component(document "${document}" ABSOLUTE
                           BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND documents "${document}")
    list(APPEND arguments --runtime "${document}")
  endforeach()
  if(arg_BUILTIN)
    list(APPEND arguments --builtin)
  endif()
  if(DEFINED arg_NAMESPACE)
    list(APPEND arguments --namespace "${arg_NAMESPACE}")
  endif()

  # The stamp is the output: qvfm leaves the header alone when its text is
  # unchanged, and the header's dependents are rebuilt only when it changes.
  add_custom_command(
    OUTPUT "${stamp}"
    BYPRODUCTS "${header}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${header_directory}"
    COMMAND "${QVFM_EXECUTABLE}" ${arguments}
    COMMAND "${CMAKE_COMMAND}" -E touch "${stamp}"
    DEPENDS ${documents} "${QVFM_EXECUTABLE}"
    COMMENT "qvfm generate: ${arg_HEADER} for ${arg_TARGET}"
    VERBATIM)
  add_custom_target(${arg_TARGET}_qvfm_features DEPENDS "${stamp}")
  add_dependencies(${arg_TARGET} ${arg_TARGET}_qvfm_features)

  # Where the header is included from; public for a library, whose own
  # headers may include it.
  get_target_property(type ${arg_TARGET} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(scope PRIVATE)
  elseif(type STREQUAL "INTERFACE_LIBRARY")
    set(scope INTERFACE)
  else()
    set(scope PUBLIC)
  endif()
  target_include_directories(${arg_TARGET} ${scope}
                             "$<BUILD_INTERFACE:${directory}>")
endfunction()
