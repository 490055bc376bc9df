// The known name closest to a misspelt one, for "did you mean" hints.
#ifndef QVFM_TOOLS_LOCATED_NEAREST_NAME_H_
#define QVFM_TOOLS_LOCATED_NEAREST_NAME_H_

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace qvfm_tool::located {

// The candidate nearest to `text` by edit distance (ignoring case), when it
// is near enough to be a likely typo; empty otherwise.
std::string NearestName(std::string_view text,
                        const std::vector<std::string_view>& candidates);

// ", did you mean \"X\"?" or nothing.
std::string DidYouMean(std::string_view text,
                       const std::vector<std::string_view>& candidates);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_NEAREST_NAME_H_
