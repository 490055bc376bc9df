// The libFuzzer entry point of the tool's fuzzers; QVFM_FUZZ_HARNESS names
// the harness (see tool_harnesses.h) that this fuzzer drives.
#include <cstddef>
#include <cstdint>

#include "tool_harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  qv::fuzz::QVFM_FUZZ_HARNESS(data, size);
  return 0;
}
