// qvfm: list, check, explain, diff, lint and draw feature documents, and
// check code against them, with the same code the library runs.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "application.h"
#include "cli/platform_io.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"

namespace {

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

int main(int argc, char** rawArgv) try {
  // Names show as written in a Windows console too.
  qvfm_tool::UseUtf8Console();
  // UTF-8 on every platform, so that document paths open as the library
  // opens them.
  std::vector<std::string> arguments = qvfm_tool::Utf8Arguments(argc, rawArgv);
  std::vector<char*> argumentPointers;
  argumentPointers.reserve(arguments.size() + 1);
  for (std::string& argument : arguments) {
    argumentPointers.push_back(argument.data());
  }
  argumentPointers.push_back(nullptr);
  char** argv = argumentPointers.data();
  qvfm_tool::Application application = qvfm_tool::MakeApplication();
  CLI::App& app = *application.app;
  const std::vector<qvfm_tool::Command>& commands = application.commands;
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
} catch (const std::exception& error) {
  std::cerr << "qvfm: error: " << error.what() << '\n';
  return qvfm_tool::kExitUsage;
}
