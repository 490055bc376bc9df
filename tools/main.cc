// qvfm: list, check, explain, diff and lint feature documents with the same
// code the library runs.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/common_options.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "qv/version.h"

namespace {

constexpr const char* kExitCodesAndHelp =
    "Exit codes: 0 success (lint, refs: no findings); 1 findings (lint and\n"
    "refs warnings, check --quiet with a disabled name, diff with\n"
    "differences); 2 usage errors and unreadable or malformed documents.\n"
    "Run 'qvfm COMMAND --help' for the options of a command; docs/cli.md and\n"
    "docs/lint.md describe the output and the lint rules.";

// The footer of every --help: the default platform, the exit codes.
std::string Footer() {
  return std::string("Default platform: ") + qvfm_tool::HostPlatform() +
         " (this machine's).\n" + kExitCodesAndHelp;
}

// One line on standard error for a command line CLI11 refused.
int ReportUsageError(const CLI::App& app, const CLI::ParseError& error,
                     int argc, char** argv) {
  // CLI11 reports an unknown command as a missing one.
  if (app.get_subcommands().empty() && argc > 1 && argv[1][0] != '-') {
    std::cerr << "qvfm: error: unknown command \"" << argv[1]
              << "\" (see 'qvfm --help')\n";
    return qvfm_tool::kExitUsage;
  }
  // An option before any command: CLI11 reports only the missing command.
  if (app.get_subcommands().empty() && argc > 1 && argv[1][0] == '-') {
    std::cerr << "qvfm: error: unknown option \"" << argv[1]
              << "\" (options follow the command; see 'qvfm --help')\n";
    return qvfm_tool::kExitUsage;
  }
  std::string command = app.get_name();
  for (const CLI::App* sub : app.get_subcommands()) {
    command += " " + sub->get_name();
  }
  std::cerr << command << ": error: " << error.what() << " (see '" << command
            << " --help')\n";
  return qvfm_tool::kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(
      "qvfm " QVFM_VERSION_STRING
      ": see what the feature-flag library answers for feature documents",
      "qvfm");
  const std::string footer = Footer();
  app.footer(footer);
  app.set_version_flag("--version", "qvfm " QVFM_VERSION_STRING);
  app.require_subcommand(1);
  std::vector<qvfm_tool::Command> commands = {
      qvfm_tool::AddListCommand(app),    qvfm_tool::AddCheckCommand(app),
      qvfm_tool::AddExplainCommand(app), qvfm_tool::AddDiffCommand(app),
      qvfm_tool::AddLintCommand(app),    qvfm_tool::AddBuiltinCommand(app),
      qvfm_tool::AddRefsCommand(app),    qvfm_tool::AddAttributeCommand(app)};
  for (const qvfm_tool::Command& command : commands) {
    command.app->footer(footer);
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForAllHelp& help) {
    return app.exit(help);
  } catch (const CLI::CallForVersion& version) {
    return app.exit(version);
  } catch (const CLI::ParseError& error) {
    return ReportUsageError(app, error, argc, argv);
  }
  try {
    for (const qvfm_tool::Command& command : commands) {
      if (!command.app->parsed()) continue;
      const int exitCode = command.run();
      std::cout.flush();
      if (!std::cout) {
        std::cerr << "qvfm: error: cannot write the output\n";
        return qvfm_tool::kExitUsage;
      }
      return exitCode;
    }
    return qvfm_tool::kExitUsage;
  } catch (const qvfm_tool::ToolError& error) {
    std::cout.flush();
    std::cerr << qvfm_tool::EscapedText(error.what()) << '\n';
    return error.exit_code();
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "qvfm: error: out of memory\n";
    return qvfm_tool::kExitUsage;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "qvfm: error: " << error.what() << '\n';
    return qvfm_tool::kExitUsage;
  }
}
