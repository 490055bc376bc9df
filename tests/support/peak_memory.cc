// The one place the tests ask the system for memory figures: getrusage() on
// POSIX systems, the process memory counters on Windows.
#include "support/peak_memory.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

namespace qv::testing {

long PeakResidentMiB() {
#if defined(_WIN32)
  PROCESS_MEMORY_COUNTERS counters{};
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    return 0;
  }
  return static_cast<long>(counters.PeakWorkingSetSize / (1024 * 1024));
#else
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;  // Linux reports KiB
#endif
}

}  // namespace qv::testing
