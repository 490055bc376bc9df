// qvfm: list, check, explain, diff, lint and draw feature documents, and
// check code against them, with the same code the library runs.
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "application.h"
#include "cli/external_command.h"
#include "cli/platform_io.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"

namespace {

// CLI11's "--runtime: At Most 1 required but received 2", in words.
std::string UsageText(const CLI::ParseError& error) {
  std::string text = error.what();
  const std::string tooMany = ": At Most 1 required but received ";
  const std::size_t at = text.find(tooMany);
  if (at == std::string::npos) return text;
  return text.substr(0, at) + " is given " + text.substr(at + tooMany.size()) +
         " times, but takes one value";
}

// One line on standard error for a command line CLI11 refused.
int ReportUsageError(const CLI::App& app, const CLI::ParseError& error,
                     int argc, char** argv) {
  using qvfm_tool::EscapedText;
  // CLI11 reports an unknown command as a missing one.
  if (app.get_subcommands().empty() && argc > 1 && argv[1][0] != '-') {
    std::cerr << "qvfm: error: unknown command \"" << EscapedText(argv[1])
              << "\" (see 'qvfm --help')\n";
    return qvfm_tool::kExitUsage;
  }
  // An option before the command: CLI11 reports only the missing command,
  // or blames the command that follows for it.
  if (argc > 1 && argv[1][0] == '-' &&
      app.get_option_no_throw(argv[1]) == nullptr) {
    std::cerr << "qvfm: error: unknown option \"" << EscapedText(argv[1])
              << "\" (options follow the command; see 'qvfm --help')\n";
    return qvfm_tool::kExitUsage;
  }
  std::string command = app.get_name();
  for (const CLI::App* sub : app.get_subcommands()) {
    command += " " + sub->get_name();
  }
  std::cerr << command << ": error: " << EscapedText(UsageText(error))
            << " (see '" << command << " --help')\n";
  return qvfm_tool::kExitUsage;
}

// CLI11 answers --version at once, whatever follows it.
bool VersionWithMore(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--version") return argc > 2;
  }
  return false;
}

}  // namespace

int main(int argc, char** rawArgv) try {
  if (qvfm_tool::IsExternalCommand(argc, rawArgv)) {
    return qvfm_tool::RunExternalCommand(argc, rawArgv);
  }
  // Names show as written in a Windows console too (an external command
  // finds the console as the user left it).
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
    if (VersionWithMore(argc, argv)) {
      std::cerr << "qvfm: error: --version takes no command, option or "
                   "argument (see 'qvfm --help')\n";
      return qvfm_tool::kExitUsage;
    }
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
