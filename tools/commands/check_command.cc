// `qvfm check NAME...`: the answer for each name, for people and scripts.
#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "cli/feature_row.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/tool_error.h"
#include "cli/json_output.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

struct CheckOptions {
  CommonOptions common;
  std::vector<std::string> names;
  bool quiet = false;
};

int RunCheck(const CheckOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  std::vector<FeatureRow> rows;
  bool allEnabled = true;
  for (const std::string& name : options.names) {
    rows.push_back(BuildFeatureRow(*loaded.manager, name));
    allEnabled = allEnabled && rows.back().enabled;
  }
  if (options.quiet) return allEnabled ? kExitSuccess : kExitFindings;
  if (options.common.output.json) {
    nlohmann::json out = HeaderJson(loaded, options.common);
    out["features"] = nlohmann::json::array();
    for (const FeatureRow& row : rows) out["features"].push_back(RowJson(row));
    PrintJson(std::cout, out);
    return kExitSuccess;
  }
  const Style style(options.common.output.Color(), stdout);
  std::cout << style.Paint(HeaderText(loaded, options.common), Tone::kQuiet)
            << '\n';
  PrintRowTable(std::cout, rows, style);
  return kExitSuccess;
}

}  // namespace

Command AddCheckCommand(CLI::App& parent) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* app = parent.add_subcommand(
      "check",
      "Print the answer for each name; with --quiet print nothing and exit 0 "
      "when every name is enabled, 1 otherwise");
  app->add_option("NAME", options->names, "Feature names (paths such as A/B)")
      ->required();
  app->add_flag("-q,--quiet", options->quiet,
                "Print nothing; the exit code tells (0 all enabled, 1 not)");
  AddCommonOptions(*app, options->common);
  return {app, [app, options] {
            FinishCommonOptions(*app, options->common);
            return RunCheck(*options);
          }};
}

}  // namespace qvfm_tool
