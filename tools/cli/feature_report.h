// The one output of the commands that report on features (list, check,
// explain): with --json, the header object with one "features" entry per
// item; otherwise the header line, then the items as text.
#ifndef QVFM_TOOLS_CLI_FEATURE_REPORT_H_
#define QVFM_TOOLS_CLI_FEATURE_REPORT_H_

#include <iostream>

#include <nlohmann/json.hpp>

#include "cli/common_options.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/style.h"

namespace qvfm_tool {

// Writes `items` to standard output: `toJson(item)` gives each JSON entry,
// `printText(std::ostream&, const Style&)` writes the text after the
// header line.
template <class Items, class ToJson, class PrintText>
void PrintFeatureReport(const LoadedManager& loaded,
                        const CommonOptions& options, const Items& items,
                        ToJson&& toJson, PrintText&& printText) {
  if (options.output.json) {
    nlohmann::json out = HeaderJson(loaded, options);
    out["features"] = nlohmann::json::array();
    for (const auto& item : items) out["features"].push_back(toJson(item));
    PrintJson(std::cout, out);
    return;
  }
  const Style style(options.output.Color(), stdout);
  std::cout << style.Paint(HeaderText(loaded, options), Tone::kQuiet) << '\n';
  printText(std::cout, style);
}

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_FEATURE_REPORT_H_
