// The peak resident memory of the running process, for tests that report
// what reading a large document costs.
#ifndef QVFM_TESTS_SUPPORT_PEAK_MEMORY_H_
#define QVFM_TESTS_SUPPORT_PEAK_MEMORY_H_

namespace qv::testing {

// Peak resident memory (the peak working set on Windows) so far, in MiB.
long PeakResidentMiB();

}  // namespace qv::testing

#endif  // QVFM_TESTS_SUPPORT_PEAK_MEMORY_H_
