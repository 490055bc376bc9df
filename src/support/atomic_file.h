// Writing a whole file so that readers see the old one or the new one,
// never a part: a temporary file in the same folder, then a rename over
// the target.
#ifndef QVFM_SUPPORT_ATOMIC_FILE_H_
#define QVFM_SUPPORT_ATOMIC_FILE_H_

#include <filesystem>
#include <string_view>

namespace qv::detail {

// Writes `text` to `target`; true on success. On any failure the target is
// untouched and no temporary file is left behind. Never throws.
bool WriteFileAtomically(const std::filesystem::path& target,
                         std::string_view text) noexcept;

}  // namespace qv::detail

#endif  // QVFM_SUPPORT_ATOMIC_FILE_H_
