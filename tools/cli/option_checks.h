// Command lines that the tool would otherwise accept and silently read in
// one of two ways: refused as usage errors (exit 2).
#ifndef QVFM_TOOLS_CLI_OPTION_CHECKS_H_
#define QVFM_TOOLS_CLI_OPTION_CHECKS_H_

#include <string>
#include <vector>

#include "cli/parser_declarations.h"

namespace qvfm_tool {

struct CommonOptions;

// An empty --runtime (which would mean no document), and an --override or
// --attribute given twice for one name (only one of them would count).
void CheckCommonOptions(const CLI::App& command, const CommonOptions& options);

// "-" named more than once: standard input can be read only once, and the
// second read would see an empty document.
void RefuseStandardInputTwice(const std::string& command,
                              const std::vector<std::string>& paths);

// An option's check that the value is a whole number from `low` to `high`,
// saying which of the two it is not ("abc is not a whole number", "2000 is
// not from 0 to 1000").
CLI::Validator WholeNumberIn(int low, int high);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_OPTION_CHECKS_H_
