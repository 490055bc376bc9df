// What the library answers for one feature name, as every listing shows it:
// the answer, the stage, the source that decided, the configurable-in-release
// mark and the properties.
#ifndef QVFM_TOOLS_CLI_FEATURE_ROW_H_
#define QVFM_TOOLS_CLI_FEATURE_ROW_H_

#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli/style.h"
#include "manager/feature_manager_impl.h"

namespace qvfm_tool {

struct FeatureRow {
  std::string name;
  bool enabled = false;                              // IsFeatureEnabled()
  qv::QVFeatureEnableStage::LifeCycleStage stage{};  // GetFeatureStage()
  qv::detail::FeatureSource source{};  // who decided, from the resolution
  bool configurable = false;           // marked configurable in release
  std::vector<qv::FeatureProperty> properties;  // GetFeatureProperties()
  // No source decided although the runtime document holds the name: it
  // may not decide, since no document marks the name configurable.
  bool runtimeNotConfigurable = false;

  bool operator==(const FeatureRow&) const = default;
};

// The SOURCE column: the source's name, and for "none" why the runtime
// document's entry did not decide ("none (runtime: not configurable)").
std::string SourceText(const FeatureRow& row);

// Asks the manager everything a row shows about `name`.
FeatureRow BuildFeatureRow(qv::FeatureManagerImpl& manager,
                           const std::string& name);

// "name=value, name=value".
std::string PropertiesText(const std::vector<qv::FeatureProperty>& properties);

// {"name", "enabled", "stage", "source", "configurableInRelease",
//  "properties": [{"name", "value"}]}
nlohmann::json RowJson(const FeatureRow& row);

// Rows as an aligned table with a heading line.
void PrintRowTable(std::ostream& out, const std::vector<FeatureRow>& rows,
                   const Style& style);

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_FEATURE_ROW_H_
