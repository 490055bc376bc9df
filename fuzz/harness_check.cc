/*
 * Turns a failed check into one stderr line and an abort.
 */
#include "harness_check.h"

#include <cstdio>
#include <cstdlib>

namespace qv::fuzz {

void FailCheck(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "qvfm fuzz check failed: %s (%s:%d)\n", condition, file,
               line);
  // Returning here would break the [[noreturn]] declaration.
  std::abort();
}

}  // namespace qv::fuzz
