// Why the library answers what it answers for one name: the steps that its
// resolution took (reported through ResolutionRecorder), the final answer,
// and what GetFeatureStage() and GetFeatureProperties() report beside it.
#ifndef QVFM_TOOLS_CLI_EXPLANATION_H_
#define QVFM_TOOLS_CLI_EXPLANATION_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/manager_setup.h"
#include "cli/style.h"

namespace qvfm_tool {

struct ExplanationStep {
  std::string text;
  Tone tone = Tone::kPlain;
  nlohmann::json json;
};

struct Explanation {
  std::string name;
  bool enabled = false;
  qv::detail::FeatureSource source{};
  std::vector<ExplanationStep> steps;
  std::string decision;  // the final answer, in words
  std::string summary;   // the one step that decided, in a few words
  qv::QVFeatureEnableStage::LifeCycleStage stage{};
  std::string stageReason;
  std::vector<qv::FeatureProperty> properties;
  std::string propertiesReason;
};

// Resolves `name` with a recorder (the same code IsFeatureEnabled() runs)
// and puts each step into words. Without `describeSteps`, `steps` stays
// empty: a name of N components has N ancestor steps, each naming a path
// of up to N components, which only `explain` itself needs to show.
Explanation Explain(LoadedManager& loaded, const std::string& name,
                    bool describeSteps = true);

nlohmann::json ExplanationJson(const Explanation& explanation);
void PrintExplanation(std::ostream& out, const Explanation& explanation,
                      const Style& style);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_EXPLANATION_H_
