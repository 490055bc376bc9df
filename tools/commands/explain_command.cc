// `qvfm explain NAME...`: why each answer is what it is, step by step.
#include <iostream>
#include <memory>

#include "cli/common_options.h"
#include "cli/explanation.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/json_output.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

struct ExplainOptions {
  CommonOptions common;
  std::vector<std::string> names;
};

int RunExplain(const ExplainOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  std::vector<Explanation> explanations;
  for (const std::string& name : options.names) {
    explanations.push_back(Explain(loaded, name));
  }
  if (options.common.output.json) {
    nlohmann::json out = HeaderJson(loaded, options.common);
    out["features"] = nlohmann::json::array();
    for (const Explanation& e : explanations) {
      out["features"].push_back(ExplanationJson(e));
    }
    PrintJson(std::cout, out);
    return 0;
  }
  const Style style(options.common.output.Color(), stdout);
  std::cout << style.Paint(HeaderText(loaded, options.common), Tone::kQuiet)
            << '\n';
  for (const Explanation& e : explanations) PrintExplanation(std::cout, e, style);
  return 0;
}

}  // namespace

Command AddExplainCommand(CLI::App& parent) {
  auto options = std::make_shared<ExplainOptions>();
  CLI::App* app = parent.add_subcommand(
      "explain",
      "Explain each answer step by step, from the resolution code the "
      "library runs");
  app->add_option("NAME", options->names, "Feature names (paths such as A/B)")
      ->required();
  AddCommonOptions(*app, options->common);
  return {app, [app, options] {
            FinishCommonOptions(*app, options->common);
            return RunExplain(*options);
          }};
}

}  // namespace qvfm_tool
