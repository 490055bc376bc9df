# The fuzz harnesses as an object library, shared by the libFuzzer targets
# (fuzz/CMakeLists.txt) and by the test that replays the seed corpora and the
# checked-in regression inputs in every build (tests/reliability). A target
# using it links qvfm_internal (or a library holding it) as well.
if(NOT TARGET qvfm_fuzz_harnesses)
  # The property-tree reader the library's reader is compared with
  # (tests/support/tree_document_reader.h), for the documents harness and the
  # differential test.
  add_library(qvfm_tree_reader STATIC
    ${PROJECT_SOURCE_DIR}/tests/support/tree_document_reader.cc)
  target_include_directories(qvfm_tree_reader PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(qvfm_tree_reader PUBLIC qvfm_internal)
  find_package(ZLIB REQUIRED)
  # The tests' small built-in document, compiled in as a string.
  set(QVFM_SMALL_BUILTIN_SOURCE
      ${PROJECT_SOURCE_DIR}/tests/support/builtin_fixture.xml)
  file(READ ${QVFM_SMALL_BUILTIN_SOURCE} QVFM_SMALL_BUILTIN_TEXT)
  # Without its comments and the blanks between tags: every manager reads
  # it, so each byte costs on every execution.
  string(REGEX REPLACE "<!--[^>]*-->" "" QVFM_SMALL_BUILTIN_TEXT
         "${QVFM_SMALL_BUILTIN_TEXT}")
  string(REGEX REPLACE ">[ \t\r\n]+<" "><" QVFM_SMALL_BUILTIN_TEXT
         "${QVFM_SMALL_BUILTIN_TEXT}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${QVFM_SMALL_BUILTIN_SOURCE})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/small_builtin_document.cc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/small_builtin_document.cc @ONLY)
  add_library(qvfm_fuzz_harnesses OBJECT
    ${CMAKE_CURRENT_BINARY_DIR}/small_builtin_document.cc
    ${CMAKE_CURRENT_LIST_DIR}/decoder_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/depth_oracle.cc
    ${CMAKE_CURRENT_LIST_DIR}/document_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/harness_check.cc
    ${CMAKE_CURRENT_LIST_DIR}/operations_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/stability_model.cc)
  target_include_directories(qvfm_fuzz_harnesses PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  # The test support's reference of the reader's nesting (reader_depth.h).
  target_include_directories(qvfm_fuzz_harnesses PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(qvfm_fuzz_harnesses PUBLIC qvfm_internal qvfm_tree_reader
                        ZLIB::ZLIB)
endif()
