// Which features of a document its build or platform filters reject, and
// whose filter it was: the feature's own or an ancestor's. The library
// records a rejected feature as Disabled like any other, so only the
// document tells the two apart; the verdict on each filter value comes from
// the library's own walk.
#ifndef QVFM_TOOLS_TREE_FILTER_REJECTIONS_H_
#define QVFM_TOOLS_TREE_FILTER_REJECTIONS_H_

#include <map>
#include <string>

namespace qvfm_tool {

struct FilterRejection {
  enum class Filter { kConfig, kPlatform };
  Filter filter = Filter::kPlatform;
  std::string path;   // the feature whose filter rejected (itself or above)
  std::string value;  // the attribute's value
};

// FeaturePath -> the rejection, for the first definition of each path in
// walk order (the one whose stage the library keeps). Features that pass
// their filters are absent. A text the position parser cannot read gives
// an empty map.
std::map<std::string, FilterRejection> FindFilterRejections(
    const std::string& documentText, const std::string& platform);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_TREE_FILTER_REJECTIONS_H_
