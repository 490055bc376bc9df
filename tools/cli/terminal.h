// Whether an output stream is a terminal that shows colour escapes: the one
// place the tool asks the system about its terminal.
#ifndef QVFM_TOOLS_CLI_TERMINAL_H_
#define QVFM_TOOLS_CLI_TERMINAL_H_

#include <cstdio>

namespace qvfm_tool {

// True when `stream` is a terminal. On Windows, only a console that takes
// escape sequences (virtual-terminal processing, switched on here when the
// console allows it) counts.
bool IsColorTerminal(std::FILE* stream);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_TERMINAL_H_
