// The features are found by the located walk (the walk lint uses, which
// visits what the library's reader reads); where each element ends is
// found here by scanning its markup, which pugixml does not record.
#include "prune/document_pruner.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "located/located_walk.h"

namespace qvfm_prune {

namespace {

namespace located = qvfm_tool::located;

// The offset just past `terminator` at or after `from`, or npos.
std::size_t After(std::string_view text, std::size_t from,
                  std::string_view terminator) {
  const std::size_t at = text.find(terminator, from);
  return at == std::string_view::npos ? at : at + terminator.size();
}

// The offset just past the tag that starts at `at` (a "<"), quoted
// attribute values skipped; `selfClosing` says whether it ends in "/>".
std::size_t TagEnd(std::string_view text, std::size_t at, bool& selfClosing) {
  char quote = 0;
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      selfClosing = text[i - 1] == '/';
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// The offset just past the element whose start tag begins at `start`.
std::size_t ElementEnd(std::string_view text, std::size_t start) {
  bool selfClosing = false;
  std::size_t at = TagEnd(text, start, selfClosing);
  if (at == std::string_view::npos || selfClosing) return at;
  std::size_t depth = 1;
  while (at != std::string_view::npos) {
    at = text.find('<', at);
    if (at == std::string_view::npos) break;
    const std::string_view rest = text.substr(at);
    if (rest.substr(0, 4) == "<!--") {
      at = After(text, at + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      at = After(text, at + 9, "]]>");
    } else if (rest.substr(0, 2) == "<?") {
      at = After(text, at + 2, "?>");
    } else if (rest.substr(0, 2) == "</") {
      at = After(text, at + 2, ">");
      if (--depth == 0) return at;
    } else {
      at = TagEnd(text, at, selfClosing);
      if (!selfClosing) ++depth;
    }
  }
  return std::string_view::npos;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Widens [begin, end) to whole lines when only blanks share them.
std::pair<std::size_t, std::size_t> WholeLines(std::string_view text,
                                               std::size_t begin,
                                               std::size_t end) {
  std::size_t lineStart = begin;
  while (lineStart > 0 && Blank(text[lineStart - 1])) --lineStart;
  if (lineStart > 0 && text[lineStart - 1] != '\n' &&
      text[lineStart - 1] != '\r') {
    return {begin, end};
  }
  std::size_t lineEnd = end;
  while (lineEnd < text.size() && Blank(text[lineEnd])) ++lineEnd;
  if (lineEnd < text.size() && text[lineEnd] == '\r') ++lineEnd;
  if (lineEnd < text.size() && text[lineEnd] == '\n') {
    ++lineEnd;
  } else if (lineEnd != text.size() && text[lineEnd - 1] != '\r') {
    return {begin, end};
  }
  return {lineStart, lineEnd};
}

class FeatureFinder : public located::WalkVisitor {
 public:
  FeatureFinder(const located::LocatedDocument& document, std::string_view path)
      : document_(document), path_(path) {}

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    if (path == path_) {
      starts_.push_back(document_.Offset(element));
    } else if (path.size() > path_.size() &&
               path.compare(0, path_.size(), path_) == 0 &&
               path[path_.size()] == '/') {
      nested_.push_back(path);
    }
  }

  std::vector<std::size_t> starts_;
  std::vector<std::string> nested_;

 private:
  const located::LocatedDocument& document_;
  std::string_view path_;
};

}  // namespace

DocumentPrune RemoveFeature(std::string_view document,
                            std::string_view featurePath) {
  DocumentPrune result;
  const located::LocatedDocument located{std::string(document)};
  if (!located.complete() || !located.repairs().empty() || located.tooDeep()) {
    result.error = "the document is not well-formed as written (see qvfm lint)";
    return result;
  }
  FeatureFinder finder(located, featurePath);
  located::WalkLocated(located, finder);
  std::sort(finder.nested_.begin(), finder.nested_.end());
  finder.nested_.erase(
      std::unique(finder.nested_.begin(), finder.nested_.end()),
      finder.nested_.end());
  result.nested = std::move(finder.nested_);

  // Cut from the last element to the first, so earlier offsets stay true.
  // Two elements of one path never nest (a nested path is longer).
  std::sort(finder.starts_.begin(), finder.starts_.end());
  result.text = std::string(document);
  for (std::size_t i = finder.starts_.size(); i-- > 0;) {
    const std::size_t start = finder.starts_[i];
    const std::size_t end = ElementEnd(document, start);
    if (end == std::string_view::npos) {
      result.error = "cannot find where a \"Feature\" element ends";
      result.text = std::string(document);
      result.removed = 0;
      return result;
    }
    const auto [begin, stop] = WholeLines(document, start, end);
    result.text.erase(begin, stop - begin);
    ++result.removed;
  }
  return result;
}

}  // namespace qvfm_prune
