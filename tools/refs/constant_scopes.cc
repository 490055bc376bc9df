/*
 * Resolves a constant's name, as seen from one file, to its possible string values. The
 * constructor indexes the constants and file names of all scanned files; lookups then go from the
 * file's own table to the headers its include lines reach, and last to the tree-wide table.
 * Include closures and header lookups are cached as they are first needed, so lookups change the
 * object.
 */
#include "refs/constant_scopes.h"

#include "refs/source_tree.h"

namespace qvfm_tool::refs {

namespace {

std::string FileName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Directory(const std::string& label) {
  const std::size_t slash = label.rfind('/');
  return slash == std::string::npos ? std::string() : label.substr(0, slash);
}

// The match must start at a path component: "base/x.h" ends "src/base/x.h" but not
// "src/database/x.h".
bool EndsWithPath(const std::string& label, const std::string& tail) {
  return label == tail ||
         (label.size() > tail.size() &&
          label.compare(label.size() - tail.size(), tail.size(), tail) == 0 &&
          label[label.size() - tail.size() - 1] == '/');
}

}  // namespace

ConstantScopes::ConstantScopes(const std::vector<ScannedFile>& files)
    : files_(files),
      own_(files.size()),
      exported_(files.size()),
      included_(files.size()) {
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (const StringConstant& constant : files[i].scan.constants) {
      own_[i][constant.name].insert(constant.value);
      // A constant that is not exported stays in own_, so only lookups from its own file find it.
      if (!constant.exported) continue;
      exported_[i][constant.name].insert(constant.value);
      tree_[constant.name].insert(constant.value);
    }
    by_name_[FileName(files[i].label)].push_back(i);
  }
}

std::vector<std::size_t> ConstantScopes::IncludedDirectly(
    std::size_t file) const {
  std::vector<std::size_t> found;
  const std::string directory = Directory(files_[file].label);
  for (const std::string& include : files_[file].scan.includes) {
    const std::string tail = NormalLabel(include);
    const auto it = by_name_.find(FileName(tail));
    if (it == by_name_.end()) continue;
    // Beside the including file first, as the compiler looks for "…".
    std::string beside = directory;
    if (!beside.empty()) beside += '/';
    beside = NormalLabel(beside += tail);
    std::vector<std::size_t> matches;
    for (const std::size_t candidate : it->second) {
      if (files_[candidate].label == beside) {
        // A file right beside the includer replaces the suffix matches gathered so far. For "b.h"
        // in src/a.cc, lib/b.h may be collected first, but src/b.h then stands alone; without it,
        // all suffix matches stay.
        matches.assign(1, candidate);
        break;
      }
      if (EndsWithPath(files_[candidate].label, tail)) {
        matches.push_back(candidate);
      }
    }
    found.insert(found.end(), matches.begin(), matches.end());
  }
  return found;
}

const std::vector<std::size_t>& ConstantScopes::Included(std::size_t file) {
  if (included_[file]) return *included_[file];
  std::vector<std::size_t> order;
  std::vector<bool> seen(files_.size(), false);
  // Marking the start file too ends include cycles and keeps the file out of its own closure.
  seen[file] = true;
  std::vector<std::size_t> pending = {file};
  while (!pending.empty()) {
    const std::size_t next = pending.back();
    pending.pop_back();
    for (const std::size_t header : IncludedDirectly(next)) {
      if (seen[header]) continue;
      seen[header] = true;
      order.push_back(header);
      pending.push_back(header);
    }
  }
  included_[file] = std::move(order);
  return *included_[file];
}

const ConstantValues& ConstantScopes::Find(std::size_t file,
                                           const std::string& name) {
  static const ConstantValues kNone;
  if (const auto it = own_[file].find(name); it != own_[file].end()) {
    return it->second;
  }
  const auto [cached, fresh] = via_includes_.try_emplace({file, name});
  // Values from all included headers are merged, so "a" in one and "b" in another give both. An
  // empty entry stays cached as a miss, and later calls go straight to tree_.
  if (fresh) {
    for (const std::size_t header : Included(file)) {
      const auto it = exported_[header].find(name);
      if (it != exported_[header].end()) {
        cached->second.insert(it->second.begin(), it->second.end());
      }
    }
  }
  if (!cached->second.empty()) return cached->second;
  const auto it = tree_.find(name);
  return it == tree_.end() ? kNone : it->second;
}

}  // namespace qvfm_tool::refs
