// Where the tool meets the platform's command line and standard streams:
// the one place that knows how Windows differs.
#ifndef QVFM_TOOLS_CLI_PLATFORM_IO_H_
#define QVFM_TOOLS_CLI_PLATFORM_IO_H_

#include <string>
#include <vector>

namespace qvfm_tool {

// The command-line arguments as UTF-8 text. On Windows `argv` holds them in
// the ANSI code page, so they are read again from the wide command line;
// elsewhere they are `argv` as it is.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Switches standard input, or standard output, to binary mode, so that the
// bytes pass unchanged: Windows' text mode turns LF into CR LF on output,
// and drops CRs and stops at a Ctrl-Z on input. Does nothing elsewhere.
void UseBinaryStandardInput();
void UseBinaryStandardOutput();

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_PLATFORM_IO_H_
