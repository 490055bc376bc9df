// The usage files of `qvfm refs --usage` joined: which names the recorded
// runs queried, and for each defined feature whether code references it and
// whether a run queried it.
#ifndef QVFM_TOOLS_REFS_USAGE_JOIN_H_
#define QVFM_TOOLS_REFS_USAGE_JOIN_H_

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "refs/usage_file.h"

namespace qvfm_tool::refs {

struct UsageReport {
  struct Feature {
    std::string name;
    bool referenced = false;  // by the scanned code
    bool exercised = false;   // queried in a usage file
  };
  std::vector<std::string> files;  // the usage files' labels, as given
  std::vector<Feature> features;   // the features reported, by name
  std::size_t both = 0;
  std::size_t referencedOnly = 0;
  std::size_t exercisedOnly = 0;
  std::size_t neither = 0;
  std::uint64_t unknownDropped = 0;  // over all files
};

class UsageJoin {
 public:
  // `files` must outlive the join.
  explicit UsageJoin(const std::vector<UsageFile>& files);

  // Whether a run queried `name`, defined there or not.
  bool Exercised(const std::string& name) const {
    return exercised_.count(name) != 0;
  }

  const std::vector<UsageFile>& files() const { return files_; }

  // Each of `defined` classified against the names `referenced`.
  UsageReport Report(const std::set<std::string>& defined,
                     const std::set<std::string>& referenced) const;

 private:
  const std::vector<UsageFile>& files_;
  std::set<std::string> exercised_;
};

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_USAGE_JOIN_H_
