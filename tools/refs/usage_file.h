// A usage file: what one run of a host queried, as qv::WriteFeatureUsage
// writes it (docs/usage.md), read back by `qvfm refs --usage`.
#ifndef QVFM_TOOLS_REFS_USAGE_FILE_H_
#define QVFM_TOOLS_REFS_USAGE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::refs {

// A name the run queried and the document or override it knew it from.
struct QueriedFeature {
  std::string name;
  bool enabled = false;
  std::string stage;      // "Disabled", "Internal", "PublicBeta", "Release"
  std::string reason;     // "override", "runtimeDocument", … "noManager"
  std::string decidedBy;  // empty when the file gives none

  bool operator==(const QueriedFeature&) const = default;
};

struct UsageFile {
  std::string label;  // the file name, or "<stdin>"
  std::string platform;
  std::vector<QueriedFeature> queried;
  std::vector<std::string> unknown;  // queried, and known to no document
  std::uint64_t unknownDropped = 0;  // further unknown names not kept
  std::vector<std::string> neverQueried;

  bool operator==(const UsageFile&) const = default;
};

// The format written and read; a file of another format is refused.
inline constexpr int kUsageFormat = 1;
// Larger files are refused (no run defines that many features).
inline constexpr std::size_t kMaxUsageFileBytes = std::size_t{16} << 20;
// A run keeps the first 1,024 distinct unknown names and counts the rest;
// a file that lists more was not written by a run, and is refused (each
// would be a finding).
inline constexpr std::size_t kMaxUnknownNames = 1024;

// The usage file `text`, read from `label`. Members this version does not
// know are ignored; names keep the bytes their \udcXX escapes stand for.
// Throws ToolError (exit 2) naming the file when the text is not JSON, or
// not a usage file of format 1: a required member missing, or of the wrong
// type, or a stage or reason this version does not know, or more than
// kMaxUnknownNames unknown names.
UsageFile ParseUsageFile(const std::string& label, std::string_view text);

// The usage file at `path` ("-" reads standard input). Throws ToolError
// (exit 2) naming it when it cannot be read (a directory, a device, over
// kMaxUsageFileBytes) or ParseUsageFile refuses it.
UsageFile ReadUsageFile(const std::string& path);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_USAGE_FILE_H_
