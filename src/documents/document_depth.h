// A cheap scan that bounds the element nesting of an XML text before it is
// parsed: the parser and the tree it builds recurse once per level.
#ifndef QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_
#define QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace qv::detail {

// Where a text first nests deeper than a limit.
struct DepthViolation {
  bool found = false;
  std::size_t offset = 0;  // of the start tag that went too deep
};

// Finds the first start tag at which the library's XML reader, reading
// `text`, would enter an element more than `limit` elements deep (a top-level
// element is one deep; an empty-element tag counts like any other). The scan
// reads the text by the reader's own rules and stops where the reader would
// stop with an error, so nothing it passes makes the reader recurse deeper
// than `limit`, and nothing it refuses would have parsed within `limit`.
DepthViolation FindDepthViolation(std::string_view text, int limit);

// Refuses a text that nests deeper than kMaxDocumentDepth elements, which
// the parser could not safely recurse into: throws the readers'
// DocumentError "elements nested more than 64 levels deep", naming
// `fileName` and the line of the start tag that went too deep.
void CheckDocumentDepth(std::string_view text, const std::string& fileName);

// What the reader makes of a whole text, as far as nesting goes: whether it
// parses without error, and the deepest element it enters before its end or
// its error. For tests and the fuzz harness, which compare it with the
// reader's tree.
struct ReaderNesting {
  bool parses = false;
  int depth = 0;
};
ReaderNesting MeasureNesting(std::string_view text);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_
