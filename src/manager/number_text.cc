#include "manager/number_text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qv::detail {

namespace {

// Saves and restores errno around a conversion, as std::stoi does, so that a
// lookup never leaves the caller's errno changed.
class ErrnoGuard {
 public:
  ErrnoGuard() : saved_(errno) { errno = 0; }
  ~ErrnoGuard() { errno = saved_; }
  ErrnoGuard(const ErrnoGuard&) = delete;
  ErrnoGuard& operator=(const ErrnoGuard&) = delete;
  // errno as the guard left it, so asked of the guard.
  // NOLINTNEXTLINE(readability-convert-member-functions-to-static)
  bool RangeError() const { return errno == ERANGE; }

 private:
  int saved_;
};

}  // namespace

std::optional<int> ParseIntPrefix(const std::string& text) {
  const ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(begin, &end, 10);
  if (end == begin || guard.RangeError()) return std::nullopt;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

std::optional<double> ParseDoublePrefix(const std::string& text) {
  const ErrnoGuard guard;
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin || guard.RangeError()) return std::nullopt;
  return value;
}

}  // namespace qv::detail
