#include "documents/document_depth.h"

namespace qv::detail {

namespace {

// The offset just past `terminator` at or after `from`, or the text's end.
std::size_t SkipPast(std::string_view text, std::size_t from,
                     std::string_view terminator) {
  const std::size_t at = text.find(terminator, from);
  return at == std::string_view::npos ? text.size() : at + terminator.size();
}

// The offset just past the '>' that ends the tag starting at `from`, with
// quoted values skipped; sets `self_closing` when the tag ends in "/>".
std::size_t SkipTag(std::string_view text, std::size_t from,
                    bool& self_closing) {
  char quote = '\0';
  for (std::size_t i = from; i < text.size(); ++i) {
    const char c = text[i];
    if (quote != '\0') {
      if (c == quote) quote = '\0';
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      self_closing = i > from && text[i - 1] == '/';
      return i + 1;
    }
  }
  self_closing = false;
  return text.size();
}

}  // namespace

DepthViolation FindDepthViolation(std::string_view text, int limit) {
  int depth = 0;
  std::size_t i = 0;
  while ((i = text.find('<', i)) != std::string_view::npos) {
    const std::string_view rest = text.substr(i);
    if (rest.substr(0, 4) == "<!--") {
      i = SkipPast(text, i + 4, "-->");
    } else if (rest.substr(0, 9) == "<![CDATA[") {
      i = SkipPast(text, i + 9, "]]>");
    } else if (rest.substr(0, 2) == "<?") {
      i = SkipPast(text, i + 2, "?>");
    } else if (rest.substr(0, 2) == "<!") {
      // A declaration; an internal subset in brackets may hold '>'.
      const std::size_t bracket = text.find('[', i);
      const std::size_t close = text.find('>', i);
      i = (bracket < close) ? SkipPast(text, SkipPast(text, bracket, "]"), ">")
                            : SkipPast(text, i, ">");
    } else if (rest.substr(0, 2) == "</") {
      if (depth > 0) --depth;
      i = SkipPast(text, i + 2, ">");
    } else {
      bool self_closing = false;
      const std::size_t start = i;
      i = SkipTag(text, i + 1, self_closing);
      if (!self_closing && ++depth > limit) return {true, start};
    }
  }
  return {};
}

}  // namespace qv::detail
