// UTF-8 as the text and JSON outputs check it: names from documents and
// source files may hold any bytes.
#ifndef QVFM_TOOLS_CLI_UTF8_H_
#define QVFM_TOOLS_CLI_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "support/utf8_sequence.h"

namespace qvfm_tool {

// The library's rule (support/utf8_sequence.h).
using qv::detail::Utf8SequenceLength;

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

// Appends the UTF-8 encoding of the code point `code` (up to 0x1FFFFF; the
// caller keeps it to what it decodes).
void AppendUtf8(std::string& out, unsigned long code);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_UTF8_H_
