// `qvfm explain NAME...`: why each answer is what it is, step by step.
#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "cli/explanation.h"
#include "cli/feature_report.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/tool_error.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

// Explains feature names one by one: RunExplain loads a single manager, collects an Explanation
// per name in the order given and hands them all to the report printer.
struct ExplainOptions {
  CommonOptions common;
  std::vector<std::string> names;
};

int RunExplain(const ExplainOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  std::vector<Explanation> explanations;
  // Every explanation is computed before printing starts, so an exception from a later name leaves
  // no partial report behind.
  for (const std::string& name : options.names) {
    explanations.push_back(Explain(loaded, name));
  }
  // Passes two renderings of the same list: ExplanationJson for one entry, and a lambda that
  // writes the whole list as text. The exit code is success whether the features are enabled or
  // not.
  PrintFeatureReport(loaded, options.common, explanations, ExplanationJson,
                     [&](std::ostream& out, const Style& style) {
                       for (const Explanation& e : explanations) {
                         PrintExplanation(out, e, style);
                       }
                     });
  return kExitSuccess;
}

}  // namespace

Command AddExplainCommand(CLI::App& parent) {
  return AddCommand<ExplainOptions>(
      parent, "explain",
      "Explain each answer step by step, from the resolution code the "
      "library runs",
      kAllOptions,
      [](CLI::App& a, ExplainOptions& o) {
        a.add_option("NAME", o.names, "Feature names (paths such as A/B)")
            ->required();
      },
      RunExplain);
}

}  // namespace qvfm_tool
