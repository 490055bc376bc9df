// Every subcommand registers itself on the application and hands back the
// function that runs it once the command line has been parsed.
#ifndef QVFM_TOOLS_COMMANDS_COMMAND_H_
#define QVFM_TOOLS_COMMANDS_COMMAND_H_

#include <functional>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/common_options.h"

namespace qvfm_tool {

struct Command {
  CLI::App* app = nullptr;
  // Returns the exit code; throws ToolError for a failure with a message.
  std::function<int()> run;
};

// Registers the subcommand `name` the way every command does: its options
// (an Options with a CommonOptions `common`) live as long as the command;
// `declare(app, options)` adds the command's own arguments, then the common
// options named by `which` (see AddCommonOptions) follow; once the command
// line is parsed, `run(options)` gives the exit code.
template <class Options, class Declare, class Run>
Command AddCommand(CLI::App& parent, const std::string& name,
                   const std::string& description, unsigned which,
                   Declare&& declare, Run run) {
  auto options = std::make_shared<Options>();
  CLI::App* app = parent.add_subcommand(name, description);
  declare(*app, *options);
  AddCommonOptions(*app, options->common, which);
  return {app, [app, options, run] {
            FinishCommonOptions(*app, options->common);
            return run(*options);
          }};
}

Command AddListCommand(CLI::App& parent);
Command AddCheckCommand(CLI::App& parent);
Command AddExplainCommand(CLI::App& parent);
Command AddDiffCommand(CLI::App& parent);
Command AddLintCommand(CLI::App& parent);
Command AddBuiltinCommand(CLI::App& parent);
Command AddSchemaCommand(CLI::App& parent);
Command AddTreeCommand(CLI::App& parent);
Command AddRefsCommand(CLI::App& parent);
Command AddGenerateCommand(CLI::App& parent);
Command AddAttributeCommand(CLI::App& parent);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_COMMANDS_COMMAND_H_
