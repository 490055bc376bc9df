// `qvfm check NAME...`: the answer for each name, for people and scripts.
#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "cli/feature_report.h"
#include "cli/feature_row.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/tool_error.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

// Looks up each feature name given on the command line. RunCheck loads one manager, builds a row
// per name in the order given, repeats included, and then either prints the rows or, with quiet
// set, reduces them to an exit code.
struct CheckOptions {
  CommonOptions common;
  std::vector<std::string> names;
  bool quiet = false;
};

int RunCheck(const CheckOptions& options) {
  // Refused before the manager is loaded, so the usage error shows even when a document could not
  // be read.
  if (options.quiet && options.common.output.json) {
    throw ToolError(
        "qvfm check: error: --quiet prints nothing, so --json "
        "would be ignored; give one of them");
  }
  LoadedManager loaded = LoadManager(options.common);
  std::vector<FeatureRow> rows;
  // Starting from true is sound because NAME is required: the list is never empty when this runs.
  bool allEnabled = true;
  for (const std::string& name : options.names) {
    rows.push_back(BuildFeatureRow(*loaded.manager, name));
    allEnabled = allEnabled && rows.back().enabled;
  }
  // Only the quiet form turns a disabled feature into kExitFindings; the printing form below
  // returns success whatever the answers are.
  if (options.quiet) return allEnabled ? kExitSuccess : kExitFindings;
  PrintFeatureReport(loaded, options.common, rows, RowJson,
                     [&](std::ostream& out, const Style& style) {
                       PrintRowTable(out, rows, style);
                     });
  return kExitSuccess;
}

}  // namespace

Command AddCheckCommand(CLI::App& parent) {
  return AddCommand<CheckOptions>(
      parent, "check",
      "Print the answer for each name; with --quiet print nothing and exit 0 "
      "when every name is enabled, 1 otherwise",
      kAllOptions,
      [](CLI::App& a, CheckOptions& o) {
        a.add_option("NAME", o.names, "Feature names (paths such as A/B)")
            ->required();
        a.add_flag("-q,--quiet", o.quiet,
                   "Print nothing; the exit code tells (0 all enabled, 1 not)");
      },
      RunCheck);
}

}  // namespace qvfm_tool
