// `qvfm list`: every feature name the manager knows, with its answer.
#include <iostream>
#include <memory>
#include <set>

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

// Lists the features of one loaded manager. RunList collects the known names, drops those the
// prefix or the enabled and disabled filters exclude, and prints the rows that remain.
struct ListOptions {
  CommonOptions common;
  bool enabledOnly = false;
  bool disabledOnly = false;
  std::string prefix;
};

int RunList(const ListOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  // The set gives sorted output without repeats.
  std::set<std::string> names;
  loaded.manager->GetAllFeatureNames(names);
  std::vector<FeatureRow> rows;
  for (const std::string& name : names) {
    // Compares just the first prefix.size() characters. An empty prefix matches every name, and a
    // name shorter than the prefix never matches: "Col" against "Collab" compares unequal. Testing
    // this first avoids building rows that would be thrown away.
    if (name.compare(0, options.prefix.size(), options.prefix) != 0) continue;
    FeatureRow row = BuildFeatureRow(*loaded.manager, name);
    // With both filters on, no row could pass; the option parser rules that out through excludes()
    // below.
    if (options.enabledOnly && !row.enabled) continue;
    if (options.disabledOnly && row.enabled) continue;
    rows.push_back(std::move(row));
  }
  PrintFeatureReport(loaded, options.common, rows, RowJson,
                     [&](std::ostream& out, const Style& style) {
                       PrintRowTable(out, rows, style);
                     });
  return kExitSuccess;
}

}  // namespace

Command AddListCommand(CLI::App& parent) {
  return AddCommand<ListOptions>(
      parent, "list",
      "List every feature name the manager knows, with its answer, stage, "
      "deciding source, configurable mark and properties",
      kAllOptions,
      [](CLI::App& a, ListOptions& o) {
        // Kept in a variable because excludes() on --disabled needs the option it conflicts with.
        CLI::Option* enabled =
            a.add_flag("--enabled", o.enabledOnly, "Only enabled features");
        a.add_flag("--disabled", o.disabledOnly, "Only disabled features")
            ->excludes(enabled);
        a.add_option("--prefix", o.prefix,
                     "Only names that begin with this text")
            ->type_name("P");
      },
      RunList);
}

}  // namespace qvfm_tool
