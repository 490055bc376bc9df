// The library's evaluation details (the reason kept in the answer table,
// the recorded answers and the locked path) against `qvfm explain`, which
// puts into words the steps the resolution over the maps takes: for every
// name of the fixtures and of the built-in document, in every tracking
// state, the answer, the stage and the reason agree, and the answer and
// the stage are exactly IsFeatureEnabled()'s and GetFeatureStage()'s.
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/document_input.h"
#include "cli/explanation.h"
#include "cli/manager_setup.h"
#include "cli/names.h"
#include "qv/feature.h"

namespace qvfm_tool {
namespace {

using qv::FeatureReason;

struct ExpectedDetail {
  FeatureReason reason = FeatureReason::kUnknownName;
  std::string decidedBy;
};

// The reason as explain's steps name the deciding one: the override, or
// the deciding document's entry (its own stage Disabled), the first
// ancestor that blocks, or the entry that enables; a runtime entry that
// the runtime document may not decide is ignored, whatever decides then.
ExpectedDetail FromExplanation(const nlohmann::json& explained,
                               bool runtimeHolds) {
  const std::string name = explained["name"];
  if (name.empty()) return {FeatureReason::kEmptyName, ""};
  const std::string source = explained["source"];
  bool runtimeMayDecide = true;
  for (const nlohmann::json& step : explained["steps"]) {
    if (step["step"] == "configurable") runtimeMayDecide = step["marked"];
  }
  const bool ignored = runtimeHolds && !runtimeMayDecide;
  if (source == "override") return {FeatureReason::kOverride, name};
  if (source == "none") {
    return {
        ignored ? FeatureReason::kNotConfigurable : FeatureReason::kUnknownName,
        ""};
  }
  ExpectedDetail expected{source == "runtime" ? FeatureReason::kRuntimeDocument
                                              : FeatureReason::kBuiltinDocument,
                          name};
  for (const nlohmann::json& step : explained["steps"]) {
    if (step.value("document", "") != source) continue;
    if (step["step"] == "entry" && step["stage"] == "Disabled") {
      expected.reason = FeatureReason::kStageDisabled;
      break;
    }
    if (step["step"] == "ancestor" && step["blocks"] == true) {
      expected = {FeatureReason::kAncestorDisabled, step["path"]};
      break;
    }
  }
  if (ignored) expected.reason = FeatureReason::kNotConfigurable;
  return expected;
}

// Every name the manager's documents hold, beside names no document holds
// and odd spellings of held ones (leading, doubled and trailing "/").
std::vector<std::string> NamesOf(const qv::FeatureManagerImpl& manager) {
  std::set<std::string> names = {"", "No/Such/Feature", "Only/Override",
                                 "Only/OverrideOff", "Late/Pushed"};
  for (const auto* map :
       {&manager.RuntimeFeatures(), &manager.BuiltinFeatures()}) {
    for (const auto& [name, stage] : *map) {
      names.insert(name);
      if (names.size() % 5 == 0) names.insert("/" + name + "/");
      const std::size_t slash = name.find('/');
      if (slash != std::string::npos) {
        names.insert(name.substr(0, slash) + "//" + name.substr(slash + 1));
      }
    }
  }
  return {names.begin(), names.end()};
}

// The overrides of a push: every third name, true and false in turn (but
// "Unmarked" ones, left to the documents), and names only an override
// knows.
qv::FeatureOverrideMap OverridesFor(const std::vector<std::string>& names,
                                    std::size_t offset) {
  qv::FeatureOverrideMap overrides = {{"Only/Override", true},
                                      {"Only/OverrideOff", false},
                                      {"Late/Pushed", true}};
  for (std::size_t i = offset; i < names.size(); i += 3) {
    if (names[i].empty() || names[i].find("Unmarked") != std::string::npos) {
      continue;
    }
    overrides[names[i]] = (i / 3) % 2 == 0;
  }
  return overrides;
}

// Queries each name first through its detail (so that the detail's path
// records it), then explains it and asks the manager's queries. Returns
// the reasons met.
std::set<FeatureReason> ExpectAgreement(LoadedManager& loaded,
                                        const std::vector<std::string>& names,
                                        const std::string& state) {
  SCOPED_TRACE(state);
  std::set<FeatureReason> reasons;
  qv::FeatureManagerImpl& manager = *loaded.manager;
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    qv::FeatureDetailData data{};
    manager.DetailFeature(name, data);
    const qv::FeatureDetail detail = qv::ToFeatureDetail(data);
    const nlohmann::json explained = ExplanationJson(Explain(loaded, name));
    const ExpectedDetail expected =
        FromExplanation(explained, manager.RuntimeFeatures().count(name) != 0);
    EXPECT_EQ(detail.enabled, manager.IsFeatureEnabled(name));
    EXPECT_EQ(detail.stage, manager.GetFeatureStage(name));
    EXPECT_EQ(detail.enabled, explained["enabled"].get<bool>());
    EXPECT_EQ(StageName(detail.stage), explained["stage"]);
    EXPECT_EQ(detail.reason, expected.reason);
    EXPECT_EQ(detail.decidedBy, expected.decidedBy);
    reasons.insert(detail.reason);
  }
  return reasons;
}

// Names whose SetFeatureEnabled() changes answers: the first runtime name
// switched off (blocking what is below it), a built-in name switched on
// (writing its ancestors into the runtime map), and a new name.
void SetSomeFeatures(qv::FeatureManagerImpl& manager) {
  std::vector<std::pair<std::string, bool>> writes = {{"Set/New/Leaf", true}};
  if (!manager.RuntimeFeatures().empty()) {
    writes.emplace_back(manager.RuntimeFeatures().begin()->first, false);
  }
  for (const auto& [name, stage] : manager.BuiltinFeatures()) {
    if (name.find('/') != std::string::npos) {
      writes.emplace_back(name, true);
      break;
    }
  }
  for (const auto& [name, enabled] : writes) {
    manager.SetFeatureEnabled(name, enabled);
  }
}

// A document for the rules' corners: disabled ancestors above disabled and
// enabled ones (the first one, top-level first, decides), stages Disabled,
// runtime entries not marked configurable, odd spellings.
constexpr char kCorners[] = R"(<Features>
  <Feature name="Top" enabled="0" configurableInRelease="1">
    <Features>
      <Feature name="Mid" enabled="0" configurableInRelease="1">
        <Features>
          <Feature name="Leaf" enabled="1" configurableInRelease="1"/>
        </Features>
      </Feature>
      <Feature name="Open" enabled="1" configurableInRelease="1">
        <Features>
          <Feature name="Deep" enabled="1" configurableInRelease="1">
            <Features><Feature name="Deeper" enabled="release" configurableInRelease="1"/></Features>
          </Feature>
        </Features>
      </Feature>
    </Features>
  </Feature>
  <Feature name="On" enabled="internal" configurableInRelease="1">
    <Features>
      <Feature name="Off" enabled="0" configurableInRelease="1">
        <Features><Feature name="Below" enabled="1" configurableInRelease="1"/></Features>
      </Feature>
      <Feature name="Unmarked" enabled="1"/>
    </Features>
  </Feature>
  <Feature name="/Odd//Path/" enabled="1" configurableInRelease="1"/>
</Features>)";

// Where a manager's runtime document comes from: a fixture file, the text
// above, or none (the built-in document alone).
struct Source {
  const char* label;
  const char* file;
  const char* text;
  bool everyReason = false;  // reaches every reason a manager can give
};

void PrintTo(const Source& source, std::ostream* out) { *out << source.label; }

const Source kSources[] = {
    {"builtin_only", nullptr, nullptr},
    {"corners", nullptr, kCorners, true},
    {"builtin_enabled_entry", "builtin_enabled_entry.xml", nullptr},
    {"clean", "clean.xml", nullptr},
    {"control", "control.xml", nullptr},
    {"lint_traps", "lint_traps.xml", nullptr},
    {"refs_scope", "refs_scope.xml", nullptr},
    {"runtime", "runtime.xml", nullptr},
    {"runtime_new", "runtime_new.xml", nullptr},
    {"stage_only", "stage_only.xml", nullptr},
    {"tree", "tree.xml", nullptr},
};

class DetailExplainAgreement : public ::testing::TestWithParam<Source> {
 protected:
  static LoadedManager Load() {
    LoadedManager loaded;
    loaded.platform = "linux";
    if (GetParam().file != nullptr) {
      loaded.runtime = ReadDocumentInput(std::string(QVFM_TOOL_FIXTURES) + "/" +
                                         GetParam().file);
    } else if (GetParam().text != nullptr) {
      loaded.runtime = DocumentInput{"corners", GetParam().text};
    }
    loaded.runtimeDocument =
        ReadRuntimeDocument(loaded.runtime, loaded.platform);
    loaded.builtinDocument = ReadBuiltinDocument(loaded.platform);
    loaded.manager = MakeManager(loaded.runtime, loaded.platform);
    return loaded;
  }
};

TEST_P(DetailExplainAgreement, WithoutPushes) {
  LoadedManager loaded = Load();
  const std::vector<std::string> names = NamesOf(*loaded.manager);
  ExpectAgreement(loaded, names, "tracking on, first queries");
  ExpectAgreement(loaded, names, "tracking on, recorded names");
  SetSomeFeatures(*loaded.manager);
  ExpectAgreement(loaded, names, "tracking on, after SetFeatureEnabled");
}

TEST_P(DetailExplainAgreement, WithOverridesPushed) {
  LoadedManager loaded = Load();
  qv::FeatureManagerImpl& manager = *loaded.manager;
  const std::vector<std::string> names = NamesOf(manager);
  ASSERT_EQ(manager.SetOverrideFeatures(OverridesFor(names, 0), qv::LocalRead),
            qv::kStatusSuccess);
  // Half the names are asked while tracking is on; the others first once
  // the Synced push (other overrides) has ended it.
  std::vector<std::string> early;
  std::vector<std::string> late;
  for (std::size_t i = 0; i < names.size(); ++i) {
    (i % 2 == 0 ? early : late).push_back(names[i]);
  }
  std::set<FeatureReason> reasons =
      ExpectAgreement(loaded, early, "tracking on, overrides pushed");
  ASSERT_EQ(manager.SetOverrideFeatures(OverridesFor(names, 1), qv::Synced),
            qv::kStatusSuccess);
  ExpectAgreement(loaded, late, "tracking ended, first queries");
  const std::set<FeatureReason> ended =
      ExpectAgreement(loaded, names, "tracking ended");
  reasons.insert(ended.begin(), ended.end());
  SetSomeFeatures(manager);
  ExpectAgreement(loaded, names, "tracking ended, after SetFeatureEnabled");
  if (GetParam().everyReason) {
    const std::set<FeatureReason> all = {
        FeatureReason::kOverride,        FeatureReason::kRuntimeDocument,
        FeatureReason::kBuiltinDocument, FeatureReason::kAncestorDisabled,
        FeatureReason::kStageDisabled,   FeatureReason::kNotConfigurable,
        FeatureReason::kUnknownName,     FeatureReason::kEmptyName};
    EXPECT_EQ(reasons, all);
  }
}

INSTANTIATE_TEST_SUITE_P(Documents, DetailExplainAgreement,
                         ::testing::ValuesIn(kSources),
                         [](const ::testing::TestParamInfo<Source>& param) {
                           return std::string(param.param.label);
                         });

}  // namespace
}  // namespace qvfm_tool
