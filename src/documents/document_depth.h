// A cheap scan that bounds the element nesting of an XML text before it is
// parsed: the parser and the tree it builds recurse once per level.
#ifndef QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_
#define QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_

#include <cstddef>
#include <string_view>

namespace qv::detail {

// Where a text first nests deeper than a limit.
struct DepthViolation {
  bool found = false;
  std::size_t offset = 0;  // of the start tag that went too deep
};

// Finds the first start tag at which `text` nests more than `limit` elements
// deep. Comments, CDATA sections, processing instructions and declarations
// are skipped; quoted attribute values may hold any character. Closing tags
// need not match: the scan only counts.
DepthViolation FindDepthViolation(std::string_view text, int limit);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_DOCUMENT_DEPTH_H_
