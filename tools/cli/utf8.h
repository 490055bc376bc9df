// UTF-8 as the text and JSON outputs check it: names from documents and
// source files may hold any bytes.
#ifndef QVFM_TOOLS_CLI_UTF8_H_
#define QVFM_TOOLS_CLI_UTF8_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace qvfm_tool {

// The length of the well-formed UTF-8 sequence of a character from U+0080
// up that starts at text[i] (no overlong form, no surrogate, nothing above
// U+10FFFF), or 0 when none starts there.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// Whether every byte of `text` belongs to a well-formed UTF-8 sequence.
bool IsUtf8(std::string_view text);

// Appends the UTF-8 encoding of the code point `code` (up to 0x1FFFFF; the
// caller keeps it to what it decodes).
void AppendUtf8(std::string& out, unsigned long code);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_UTF8_H_
