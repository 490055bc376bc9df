// The libFuzzer entry point; QVFM_FUZZ_HARNESS names the harness (see
// harnesses.h) that this fuzzer drives.
#include <cstddef>
#include <cstdint>

#include "harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  qv::fuzz::QVFM_FUZZ_HARNESS(data, size);
  return 0;
}
