// The tool's command line as plain data, read from the CLI11 definitions
// that main() parses with: the commands, their options, the values an
// option takes and which arguments are files. The man pages and the shell
// completions are written from it.
#ifndef QVFM_TOOLS_DOCGEN_COMMAND_MODEL_H_
#define QVFM_TOOLS_DOCGEN_COMMAND_MODEL_H_

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

namespace qvfm_tool::docgen {

struct OptionModel {
  std::vector<std::string> shortNames;  // "q" for -q
  std::vector<std::string> longNames;   // "quiet" for --quiet
  std::string positionalName;           // "FILE" for a positional argument
  std::string description;
  bool takesValue = false;
  std::string valueName;            // "FILE", "N", "auto|always|never"
  std::vector<std::string> values;  // the fixed choices, when there are
  bool file = false;                // the value names a file
  bool repeatable = false;
  std::string defaultValue;
  bool required = false;
  bool endsParsing = false;  // --help, --version
};

struct CommandModel {
  std::string name;  // "qvfm" for the application, else the command's
  std::string description;
  std::string footer;
  std::vector<OptionModel> options;      // in definition order
  std::vector<OptionModel> positionals;  // in order
  std::vector<CommandModel> commands;    // the application's commands
};

CommandModel ReadCommandModel(const CLI::App& app);

// "--quiet" and "-q" spellings, short ones first.
std::vector<std::string> Spellings(const OptionModel& option);

}  // namespace qvfm_tool::docgen

#endif  // QVFM_TOOLS_DOCGEN_COMMAND_MODEL_H_
