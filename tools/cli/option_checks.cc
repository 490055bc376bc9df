/*
 * Checks on command-line input that report bad use before the values are put to work. The first
 * two public functions throw a ToolError that names the command. WholeNumberIn instead builds a
 * CLI11 validator, which reports by returning a message, so the parser itself raises the error.
 */
#include "cli/option_checks.h"

#include <algorithm>
#include <charconv>
#include <set>

#include <CLI/CLI.hpp>

#include "cli/common_options.h"
#include "cli/names.h"
#include "cli/tool_error.h"

namespace qvfm_tool {

namespace {

std::string CommandName(const CLI::App& command) {
  return "qvfm " + command.get_name();
}

void RefuseRepeatedNames(const CLI::App& command, const char* option,
                         const std::vector<std::string>& assignments) {
  std::set<std::string> seen;
  for (const std::string& text : assignments) {
    // The name ends at the first '=', so "a=1" and "a=2" clash as "a". Without any '=', find
    // returns npos and the whole text is the name.
    const std::string name = text.substr(0, text.find('='));
    if (!seen.insert(name).second) {
      throw ToolError(CommandName(command) + ": error: " + option + " " +
                      Quoted(name) +
                      " is given more than once; give each "
                      "name once");
    }
  }
}

}  // namespace

void CheckCommonOptions(const CLI::App& command, const CommonOptions& options) {
  // --runtime as each command declares it: one file, or (refs) several.
  const CLI::Option* runtime = command.get_option_no_throw("--runtime");
  const auto empty = [](const std::string& text) { return text.empty(); };
  // The pointer is null for a command that declares no --runtime, so it is tested before results()
  // is read.
  if (runtime != nullptr && std::any_of(runtime->results().begin(),
                                        runtime->results().end(), empty)) {
    throw ToolError(CommandName(command) +
                    ": error: --runtime: an empty file name (leave the option "
                    "out for no runtime document)");
  }
  RefuseRepeatedNames(command, "--override", options.overrides.features);
  RefuseRepeatedNames(command, "--attribute", options.overrides.attributes);
}

void RefuseStandardInputTwice(const std::string& command,
                              const std::vector<std::string>& paths) {
  if (std::count(paths.begin(), paths.end(), "-") > 1) {
    throw ToolError("qvfm " + command +
                    ": error: \"-\" (standard input) is given more than once");
  }
}

CLI::Validator WholeNumberIn(int low, int high) {
  const std::string range =
      "from " + std::to_string(low) + " to " + std::to_string(high);
  // The lambda captures by value because the validator outlives this call and its locals.
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        int value = 0;
        const char* end = text.data() + text.size();
        // from_chars accepts neither leading spaces nor a plus sign, and stops at the first
        // character that does not fit. "12x" leaves stop at the x, short of end, and is refused as
        // not a whole number.
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        if (text.empty() ||
            (error != std::errc() && error != std::errc::result_out_of_range) ||
            stop != end) {
          return Quoted(text) + " is not a whole number (give one " + range +
                 ")";
        }
        // On overflow from_chars leaves value at 0, which could lie inside the range, so the error
        // code must be tested as well. With a range of 0 to 10, "99999999999" is refused only
        // through that code.
        if (error == std::errc::result_out_of_range || value < low ||
            value > high) {
          return text + " is not " + range;
        }
        // An empty string tells CLI11 that the value is accepted.
        return "";
      },
      std::to_string(low) + "-" + std::to_string(high));
}

}  // namespace qvfm_tool
