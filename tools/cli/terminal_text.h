// Names from documents and source files may hold any bytes. Text output
// shows control characters as C escapes, so that a newline in a name cannot
// forge a line of output (a "FILE:LINE:COL: warning:" line, say) and an
// escape sequence cannot drive the terminal. JSON output keeps names exact.
#ifndef QVFM_TOOLS_CLI_TERMINAL_TEXT_H_
#define QVFM_TOOLS_CLI_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

namespace qvfm_tool {

// "\n", "\r", "\t", "\a", "\b", "\f", "\v", "\e" for those, "\xHH" for the
// other bytes below 0x20, DEL, each byte of a C1 control (U+0080 to U+009F)
// and each byte that is not part of well-formed UTF-8 (so that `grep` and
// editors take the output for text); every other byte unchanged.
std::string EscapedText(std::string_view text);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_TERMINAL_TEXT_H_
