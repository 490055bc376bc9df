// `--format text|json|sarif|github` for the commands that print findings;
// `--json` stays and means `--format json`.
#ifndef QVFM_TOOLS_LOCATED_FORMAT_OPTION_H_
#define QVFM_TOOLS_LOCATED_FORMAT_OPTION_H_

#include <string>

#include "cli/parser_declarations.h"
#include "located/finding_formats.h"

namespace qvfm_tool::located {

void AddFormatOption(CLI::App& command, std::string& format);

// The format asked for. Throws ToolError (exit 2) when --json and --format
// ask for different ones.
FindingFormat ChosenFormat(const CLI::App& command, const std::string& format,
                           bool json);

// Where SARIF rule descriptions link to: the place the build names for
// docs/lint.md, or "" (no link) when it names none.
std::string LintHelpUri();
// Where an editor on this machine finds docs/lint.md: the configured place,
// else the copy installed with the tool (a file: URI).
std::string LocalLintHelpUri();

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_FORMAT_OPTION_H_
