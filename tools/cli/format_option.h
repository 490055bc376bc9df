// `--format text|json|sarif|github` for the commands that print findings;
// `--json` stays and means `--format json`.
#ifndef QVFM_TOOLS_CLI_FORMAT_OPTION_H_
#define QVFM_TOOLS_CLI_FORMAT_OPTION_H_

#include <string>

#include "cli/parser_declarations.h"
#include "lint/finding_formats.h"

namespace qvfm_tool {

void AddFormatOption(CLI::App& command, std::string& format);

// The format asked for. Throws ToolError (exit 2) when --json and --format
// ask for different ones.
lint::FindingFormat ChosenFormat(const CLI::App& command,
                                 const std::string& format, bool json);

// Where SARIF rule descriptions link to: docs/lint.md as installed, unless
// the build names another place.
std::string LintHelpUri();

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_FORMAT_OPTION_H_
