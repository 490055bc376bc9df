/*
 * Declares `--format` on a command and, once the command line is parsed, settles it against
 * `--json`; the links to the lint documentation come from build-time macros.
 */
#include "located/format_option.h"

#include <CLI/CLI.hpp>

#include "cli/tool_error.h"

namespace qvfm_tool::located {

void AddFormatOption(CLI::App& command, std::string& format) {
  // CLI11 writes into `format` while parsing, so the string must outlive the parse, and it must
  // already hold the default that capture_default_str() shows in the help.
  command
      .add_option("--format", format,
                  "Output format: compiler-style text, JSON (docs/cli.md), "
                  "SARIF 2.1.0, or GitHub workflow commands")
      ->type_name("text|json|sarif|github")
      ->capture_default_str()
      ->check(CLI::IsMember({"text", "json", "sarif", "github"}));
}

FindingFormat ChosenFormat(const CLI::App& command, const std::string& format,
                           bool json) {
  const CLI::Option* given = command.get_option_no_throw("--format");
  // count() tells a typed value from the default, so --json beside an untouched default is no
  // conflict, while --json --format sarif throws.
  const bool formatGiven = given != nullptr && given->count() > 0;
  if (json && formatGiven && format != "json") {
    throw ToolError("qvfm " + command.get_name() +
                    ": error: --json and "
                    "--format " +
                    format + " ask for different outputs");
  }
  if (json) return FindingFormat::kJson;
  return ParseFindingFormat(format).value_or(FindingFormat::kText);
}

std::string LintHelpUri() { return QVFM_LINT_HELP_URI; }

std::string LocalLintHelpUri() {
  const std::string configured = LintHelpUri();
  return configured.empty() ? std::string(QVFM_LINT_DOC_FILE) : configured;
}

}  // namespace qvfm_tool::located
