# The fuzz harnesses as an object library, shared by the libFuzzer targets
# (fuzz/CMakeLists.txt) and by the test that replays the seed corpora and the
# checked-in regression inputs in every build (tests/reliability). A target
# using it links qvfm_internal (or a library holding it) as well.
if(NOT TARGET qvfm_fuzz_harnesses)
  find_package(ZLIB REQUIRED)
  add_library(qvfm_fuzz_harnesses OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/decoder_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/depth_oracle.cc
    ${CMAKE_CURRENT_LIST_DIR}/document_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/harness_check.cc
    ${CMAKE_CURRENT_LIST_DIR}/operations_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/stability_model.cc)
  target_include_directories(qvfm_fuzz_harnesses PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(qvfm_fuzz_harnesses PUBLIC qvfm_internal ZLIB::ZLIB)
endif()
