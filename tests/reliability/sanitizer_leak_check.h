// A leak check at a chosen moment when the build has LeakSanitizer (the asan
// preset); nothing otherwise, where the tests count allocations instead.
#ifndef QVFM_TESTS_RELIABILITY_SANITIZER_LEAK_CHECK_H_
#define QVFM_TESTS_RELIABILITY_SANITIZER_LEAK_CHECK_H_

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#define QVFM_HAVE_LEAK_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QVFM_HAVE_LEAK_SANITIZER 1
#endif
#endif

#ifdef QVFM_HAVE_LEAK_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

namespace qv::testing {

// Fails the running test when LeakSanitizer finds unreachable blocks.
inline void ExpectNoLeaks() {
#ifdef QVFM_HAVE_LEAK_SANITIZER
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0)
      << "LeakSanitizer found leaks (see its report above)";
#endif
}

}  // namespace qv::testing

#endif  // QVFM_TESTS_RELIABILITY_SANITIZER_LEAK_CHECK_H_
