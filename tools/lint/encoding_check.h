// encoding-declaration: an XML declaration that names an encoding other than
// UTF-8, which the library does not honour (it reads every document as
// UTF-8).
#ifndef QVFM_TOOLS_LINT_ENCODING_CHECK_H_
#define QVFM_TOOLS_LINT_ENCODING_CHECK_H_

#include <string_view>

#include "located/finding_sink.h"

namespace qvfm_tool::lint {

// Looks at the XML declaration that opens `text` (after a byte order mark),
// if there is one.
void CheckEncodingDeclaration(std::string_view text,
                              located::FindingSink& sink);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_ENCODING_CHECK_H_
