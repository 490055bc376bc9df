#include "application.h"

#include <string>

#include "cli/common_options.h"
#include "qv/version.h"

namespace qvfm_tool {

namespace {

#if QVFM_TOOL_PUGIXML
constexpr const char* kExitCodesAndHelp =
    "Exit codes: 0 success (lint, refs: no findings); 1 findings (lint and\n"
    "refs warnings, check --quiet with a disabled name, diff with\n"
    "differences); 2 usage errors and unreadable or malformed documents.\n"
    "Run 'qvfm COMMAND --help' for the options of a command; docs/cli.md and\n"
    "docs/lint.md describe the output and the lint rules. 'qvfm prune'\n"
    "retires a feature from C++ code (qvfm-prune, a package of its own).";
#else
// Without lint and refs (a build without pugixml), no command has findings.
constexpr const char* kExitCodesAndHelp =
    "Exit codes: 0 success; 1 check --quiet with a disabled name, diff with\n"
    "differences; 2 usage errors and unreadable or malformed documents.\n"
    "Run 'qvfm COMMAND --help' for the options of a command; docs/cli.md\n"
    "describes the output.";
#endif

// The footer of every --help: the default platform, the exit codes.
std::string Footer() {
  return std::string("Default platform: ") + HostPlatform() +
         " (this machine's).\n" + kExitCodesAndHelp;
}

}  // namespace

Application MakeApplication() {
  Application result;
  result.app = std::make_unique<CLI::App>(
      "qvfm " QVFM_VERSION_STRING
      ": see what the feature-flag library answers for feature documents",
      "qvfm");
  CLI::App& app = *result.app;
  const std::string footer = Footer();
  app.footer(footer);
  app.set_version_flag("--version", "qvfm " QVFM_VERSION_STRING);
  app.require_subcommand(1);
  // Options are written --name on every platform. CLI11 would also take
  // /name on Windows, and so mistake a path such as /tmp/a.xml for an
  // unknown option; subcommands inherit the setting.
  app.allow_windows_style_options(false);
  result.commands = {AddListCommand(app), AddCheckCommand(app),
                     AddExplainCommand(app), AddDiffCommand(app)};
#if QVFM_TOOL_PUGIXML
  // Built where pugixml is (see tools/CMakeLists.txt).
  result.commands.push_back(AddLintCommand(app));
  result.commands.push_back(AddTreeCommand(app));
  result.commands.push_back(AddRefsCommand(app));
  result.commands.push_back(AddGenerateCommand(app));
  result.commands.push_back(AddLspCommand(app));
#endif
  result.commands.push_back(AddAttributeCommand(app));
  result.commands.push_back(AddBuiltinCommand(app));
  result.commands.push_back(AddSchemaCommand(app));
  // A command's own footer (generate's identifier rule) comes first; CLI11
  // gives every other command the application's footer when it is added.
  for (const Command& command : result.commands) {
    const std::string own = command.app->get_footer();
    const bool hasOwn = !own.empty() && own != footer;
    std::string text = own;
    if (hasOwn) {
      text += "\n\n";
      text += footer;
    } else {
      text = footer;
    }
    command.app->footer(text);
  }
  return result;
}

}  // namespace qvfm_tool
