// The checks the fuzz harnesses make. A broken promise prints what failed and
// aborts: libFuzzer reports that as a crash and keeps the input, and a test
// replaying the input fails.
#ifndef QVFM_FUZZ_HARNESS_CHECK_H_
#define QVFM_FUZZ_HARNESS_CHECK_H_

namespace qv::fuzz {

[[noreturn]] void FailCheck(const char* condition, const char* file, int line);

}  // namespace qv::fuzz

#define QVFM_FUZZ_CHECK(condition)    \
  ((condition) ? static_cast<void>(0) \
               : ::qv::fuzz::FailCheck(#condition, __FILE__, __LINE__))

#endif  // QVFM_FUZZ_HARNESS_CHECK_H_
