// The string constants a name in one source file may stand for, looked up
// as a reader would: the file's own constants first, then those of the
// headers it includes (by its include lines, transitively), then the
// constants visible tree-wide (not function-local, not in an anonymous
// namespace). The first of these that defines the name decides; more than
// one string there is an ambiguity, not an unknown.
#ifndef QVFM_TOOLS_REFS_CONSTANT_SCOPES_H_
#define QVFM_TOOLS_REFS_CONSTANT_SCOPES_H_

#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "refs/tree_scan.h"

namespace qvfm_tool::refs {

using ConstantValues = std::set<std::string>;

class ConstantScopes {
 public:
  // `files` must outlive the lookups.
  explicit ConstantScopes(const std::vector<ScannedFile>& files);

  // The strings `name` may be in files[file]; empty when no scope defines
  // it. Not thread-safe: include closures are computed on first use.
  const ConstantValues& Find(std::size_t file, const std::string& name);

 private:
  using Table = std::map<std::string, ConstantValues>;
  const std::vector<std::size_t>& Included(std::size_t file);
  std::vector<std::size_t> IncludedDirectly(std::size_t file) const;

  const std::vector<ScannedFile>& files_;
  std::vector<Table> own_;       // each file's constants, local ones too
  std::vector<Table> exported_;  // each file's constants others can see
  Table tree_;                   // every file's exported constants
  // File indexes by the name after the last "/", for include lines.
  std::map<std::string, std::vector<std::size_t>> by_name_;
  std::vector<std::optional<std::vector<std::size_t>>> included_;
  std::map<std::pair<std::size_t, std::string>, ConstantValues> via_includes_;
};

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_CONSTANT_SCOPES_H_
