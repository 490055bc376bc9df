// The one way the tool's commands fail: an exit code and one line for the
// user. main() prints the line on standard error and exits with the code.
#ifndef QVFM_TOOLS_CLI_TOOL_ERROR_H_
#define QVFM_TOOLS_CLI_TOOL_ERROR_H_

#include <stdexcept>
#include <string>

namespace qvfm_tool {

// Exit codes shared by every command.
inline constexpr int kExitSuccess = 0;
// Lint findings, a disabled name under `check --quiet`, differences in diff.
inline constexpr int kExitFindings = 1;
// Bad usage, or a document that cannot be read or parsed.
inline constexpr int kExitUsage = 2;

class ToolError : public std::runtime_error {
 public:
  explicit ToolError(const std::string& message, int exitCode = kExitUsage)
      : std::runtime_error(message), exit_code_(exitCode) {}
  int exit_code() const { return exit_code_; }

 private:
  int exit_code_;
};

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_TOOL_ERROR_H_
