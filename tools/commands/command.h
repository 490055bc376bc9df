// Every subcommand registers itself on the application and hands back the
// function that runs it once the command line has been parsed.
#ifndef QVFM_TOOLS_COMMANDS_COMMAND_H_
#define QVFM_TOOLS_COMMANDS_COMMAND_H_

#include <functional>

#include <CLI/CLI.hpp>

namespace qvfm_tool {

struct Command {
  CLI::App* app = nullptr;
  // Returns the exit code; throws ToolError for a failure with a message.
  std::function<int()> run;
};

Command AddListCommand(CLI::App& parent);
Command AddCheckCommand(CLI::App& parent);
Command AddExplainCommand(CLI::App& parent);
Command AddDiffCommand(CLI::App& parent);
Command AddLintCommand(CLI::App& parent);
Command AddBuiltinCommand(CLI::App& parent);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_COMMANDS_COMMAND_H_
