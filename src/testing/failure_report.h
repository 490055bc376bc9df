// The kit's failure handler: where strict-mode and misuse reports go.
#ifndef QVFM_TESTING_FAILURE_REPORT_H_
#define QVFM_TESTING_FAILURE_REPORT_H_

#include <string_view>

namespace qv::testing::internal {

// Passes `message` to the installed handler and returns true; without one,
// writes it to the standard error stream and returns false: the caller then
// aborts when its scope ends. Never throws (a throwing handler's exception
// is dropped).
bool ReportFailure(std::string_view message) noexcept;

}  // namespace qv::testing::internal

#endif  // QVFM_TESTING_FAILURE_REPORT_H_
