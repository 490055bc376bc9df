// The two directions of `qvfm refs`: names the code asks for that no
// document defines (undefined-feature), and features of the runtime
// documents that no code asks for (unused-feature); with usage files, the
// names code asks for that no recorded run queried (unexercised-feature) and
// the names runs queried that no document defines (undefined-at-runtime).
#ifndef QVFM_TOOLS_REFS_REFERENCE_CHECK_H_
#define QVFM_TOOLS_REFS_REFERENCE_CHECK_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "located/finding.h"
#include "refs/defined_features.h"
#include "refs/generated_constants.h"
#include "refs/tree_scan.h"
#include "refs/usage_join.h"

namespace qvfm_tool::refs {

struct RefsFinding {
  located::Finding finding;
  std::string name;  // the feature name: with rule and file, the baseline key
};

struct RefsSummary {
  std::size_t files = 0;
  std::size_t bytes = 0;
  std::size_t references = 0;  // feature names resolved to text
  std::size_t names = 0;       // distinct feature names among them
  std::size_t attributes = 0;  // attribute-name arguments
  std::size_t dynamic = 0;     // feature-name arguments not known as text
  bool hintsStopped = false;   // too many undefined names for more hints
  std::size_t ambiguous = 0;   // references among them to a constant with
                               // several strings in its scope
};

struct RefsResult {
  std::vector<RefsFinding> findings;  // by file, then position
  // For --verbose: each dynamic or ambiguous reference and each attribute
  // name.
  std::vector<located::Finding> notes;
  RefsSummary summary;
  std::optional<UsageReport> usage;  // with usage files
};

struct RefsSettings {
  bool builtinUnused = false;  // unused-feature for the built-in document too
  // Name constants of qvfm generate headers, resolved after the tree's own.
  const GeneratedConstants* generated = nullptr;
  // The usage files joined with the scan, if any were given.
  const UsageJoin* usage = nullptr;
};

RefsResult CheckReferences(const std::vector<ScannedFile>& files,
                           const std::vector<DefinedFeatures>& runtime,
                           const DefinedFeatures& builtin,
                           const RefsSettings& settings);

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_REFERENCE_CHECK_H_
