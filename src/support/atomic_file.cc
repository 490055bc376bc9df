#include "support/atomic_file.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

namespace qv::detail {

namespace {

// The target's path with a suffix no other writer picks: a random value
// drawn once per process, and a counter for the writers of this process.
// Appended to the path as it is, so that the target's own name needs no
// conversion on any system.
std::filesystem::path TemporaryPath(const std::filesystem::path& target) {
  static const std::uint64_t kProcess = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
  }();
  static std::atomic<std::uint64_t> counter{0};
  std::filesystem::path temporary = target;
  temporary += "." + std::to_string(kProcess) + "." +
               std::to_string(counter.fetch_add(1)) + ".tmp";
  return temporary;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& target,
                         std::string_view text) noexcept {
  try {
    if (!target.has_filename()) return false;
    const std::filesystem::path temporary = TemporaryPath(target);
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) return false;
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      out.close();
      if (!out) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
      }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
    return true;
  } catch (...) {  // memory, or a path the system cannot represent
    return false;
  }
}

}  // namespace qv::detail
