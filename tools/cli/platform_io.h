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

// Makes a console that standard output or standard error shows display the
// tool's UTF-8 text as written, for the rest of the run: on Windows the
// console's output code page becomes UTF-8, and the one it had comes back at
// exit (a console would otherwise keep UTF-8 after the tool). Output
// redirected to a file or a pipe is UTF-8 bytes either way and is left
// alone. Does nothing elsewhere. Call it once, at the start of main().
void UseUtf8Console();

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_PLATFORM_IO_H_
