# The tool's fuzz harnesses as an object library, shared by the libFuzzer
# targets (fuzz/CMakeLists.txt) and by the test that replays their seed
# corpora and regression inputs in every build (tools/tests).
if(NOT TARGET qvfm_fuzz_tool_harnesses)
  add_library(qvfm_fuzz_tool_harnesses OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/finding_formats_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/harness_check.cc
    ${CMAKE_CURRENT_LIST_DIR}/lint_harness.cc
    ${CMAKE_CURRENT_LIST_DIR}/usage_file_harness.cc)
  target_include_directories(qvfm_fuzz_tool_harnesses PUBLIC
                             ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(qvfm_fuzz_tool_harnesses PUBLIC qvfm_cli)
endif()
