// "Did you mean" hints for undefined feature names, with bounded work: one
// search per distinct name, only against defined names of a length that
// could be near enough, and none at all once a budget of comparisons is
// spent (a tree of misspellt or generated names must not cost minutes).
#ifndef QVFM_TOOLS_REFS_NAME_HINTS_H_
#define QVFM_TOOLS_REFS_NAME_HINTS_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::refs {

class NameHints {
 public:
  // `names` (the defined names, in the order ties are broken) must outlive
  // the hints.
  explicit NameHints(std::vector<std::string_view> names);

  // "; did you mean \"X\"?" or nothing. Not thread-safe (it caches).
  const std::string& For(const std::string& name);

  // Whether a name went without a hint because the budget was spent.
  bool Exhausted() const { return exhausted_; }

 private:
  std::vector<std::string_view> names_;
  std::vector<std::vector<std::size_t>> by_length_;  // indexes into names_
  std::map<std::string, std::string> cache_;
  std::size_t budget_;  // character comparisons left
  bool exhausted_ = false;
};

}  // namespace qvfm_tool::refs

#endif  // QVFM_TOOLS_REFS_NAME_HINTS_H_
