// The XML declaration. encoding-declaration: one that names an encoding
// other than UTF-8, which the library does not honour (it reads every
// document as UTF-8); and one that is not at the start.
#ifndef QVFM_TOOLS_LINT_ENCODING_CHECK_H_
#define QVFM_TOOLS_LINT_ENCODING_CHECK_H_

#include <string_view>

#include "located/finding_sink.h"

namespace qvfm_tool::lint {

// Looks at the XML declaration that opens `text` (after a byte order mark),
// if there is one.
void CheckEncodingDeclaration(std::string_view text,
                              located::FindingSink& sink);

// position-parser: an XML declaration anywhere but at the start (the first
// one only).
void CheckLateDeclaration(std::string_view text, located::FindingSink& sink);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_ENCODING_CHECK_H_
