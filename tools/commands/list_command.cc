// `qvfm list`: every feature name the manager knows, with its answer.
#include <iostream>
#include <memory>
#include <set>

#include "cli/common_options.h"
#include "cli/feature_row.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/json_output.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

struct ListOptions {
  CommonOptions common;
  bool enabledOnly = false;
  bool disabledOnly = false;
  std::string prefix;
};

int RunList(const ListOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  std::set<std::string> names;
  loaded.manager->GetAllFeatureNames(names);
  std::vector<FeatureRow> rows;
  for (const std::string& name : names) {
    if (name.compare(0, options.prefix.size(), options.prefix) != 0) continue;
    FeatureRow row = BuildFeatureRow(*loaded.manager, name);
    if (options.enabledOnly && !row.enabled) continue;
    if (options.disabledOnly && row.enabled) continue;
    rows.push_back(std::move(row));
  }
  if (options.common.output.json) {
    nlohmann::json out = HeaderJson(loaded, options.common);
    out["features"] = nlohmann::json::array();
    for (const FeatureRow& row : rows) out["features"].push_back(RowJson(row));
    PrintJson(std::cout, out);
    return 0;
  }
  const Style style(options.common.output.Color(), stdout);
  std::cout << style.Paint(HeaderText(loaded, options.common), Tone::kQuiet)
            << '\n';
  PrintRowTable(std::cout, rows, style);
  return 0;
}

}  // namespace

Command AddListCommand(CLI::App& parent) {
  auto options = std::make_shared<ListOptions>();
  CLI::App* app = parent.add_subcommand(
      "list",
      "List every feature name the manager knows, with its answer, stage, "
      "deciding source, configurable mark and properties");
  AddCommonOptions(*app, options->common);
  CLI::Option* enabled =
      app->add_flag("--enabled", options->enabledOnly, "Only enabled features");
  app->add_flag("--disabled", options->disabledOnly, "Only disabled features")
      ->excludes(enabled);
  app->add_option("--prefix", options->prefix,
                  "Only names that begin with this text")
      ->type_name("P");
  return {app, [app, options] {
            FinishCommonOptions(*app, options->common);
            return RunList(*options);
          }};
}

}  // namespace qvfm_tool
