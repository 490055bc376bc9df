// A unified diff (as `diff -u` writes it, three lines of context) between
// two versions of a file, for --dry-run.
#ifndef QVFM_TOOLS_PRUNE_UNIFIED_DIFF_H_
#define QVFM_TOOLS_PRUNE_UNIFIED_DIFF_H_

#include <string>
#include <string_view>

namespace qvfm_prune {

// The diff of `before` and `after`, with `path` in the --- and +++ lines
// (as a/PATH and b/PATH, so `git apply` and `patch -p1` take it); empty
// when the texts are equal. A last line without a line end is marked as
// diff marks it.
std::string UnifiedDiff(std::string_view path, std::string_view before,
                        std::string_view after);

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_UNIFIED_DIFF_H_
