// The frozen answer table against the map searches it replaces: for every
// name of a fixture and many variants of each, in each tracking state and
// after SetFeatureEnabled(), the answer, the stage and the properties that
// the table gives are those the resolution over the maps gives.
#include "manager/answer_table.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/feature_document_reader.h"
#include "manager/feature_manager_impl.h"
#include "manager/feature_resolution.h"
#include "manager/name_hash.h"

namespace qv {
namespace {

// Names chosen for the ancestor rule's traps: keys between a feature and
// its children in key order ("Group!", "Group.x" sort before "Group/"),
// names with slashes inside the name attribute (odd paths in the maps),
// disabled ancestors in one map only, and configurable marks in both.
constexpr char kRuntime[] = R"(<Features>
  <Feature name="Group" enabled="1">
    <Features>
      <Feature name="Leaf" enabled="1" configurableInRelease="1">
        <Properties><Property name="Size" value="12"/></Properties>
      </Feature>
      <Feature name="Beta" enabled="publicbeta" configurableInRelease="1"/>
      <Feature name="Deep" enabled="1">
        <Features>
          <Feature name="Deeper" enabled="internal" configurableInRelease="1"/>
        </Features>
      </Feature>
    </Features>
  </Feature>
  <Feature name="Group!" enabled="0"/>
  <Feature name="Group.x" enabled="1" configurableInRelease="1"/>
  <Feature name="Off" enabled="0">
    <Features>
      <Feature name="Child" enabled="1" configurableInRelease="1"/>
      <Feature name="/Odd" enabled="1" configurableInRelease="1"/>
      <Feature name="Trail/" enabled="1" configurableInRelease="1"/>
    </Features>
  </Feature>
  <Feature name="/Lead" enabled="1" configurableInRelease="1"/>
  <Feature name="Off/Child/Grand" enabled="1" configurableInRelease="1"/>
  <Feature name="Shared" enabled="1" configurableInRelease="1"/>
  <Feature name="Unmarked" enabled="1"/>
</Features>)";

constexpr char kBuiltin[] = R"(<Features>
  <Feature name="Group" enabled="0">
    <Features>
      <Feature name="Leaf" enabled="1"/>
      <Feature name="BuiltinOnly" enabled="1">
        <Properties><Property name="Mode" value="fast"/></Properties>
      </Feature>
    </Features>
  </Feature>
  <Feature name="Off" enabled="1">
    <Features><Feature name="Child" enabled="0"/></Features>
  </Feature>
  <Feature name="Shared" enabled="0">
    <Properties><Property name="From" value="builtin"/></Properties>
  </Feature>
  <Feature name="Unmarked" enabled="1" configurableInRelease="1"/>
  <Feature name="Plain" enabled="release"/>
  <Feature name="Lone/Child" enabled="1"/>
  <Feature name="A" enabled="0"><Features>
    <Feature name="B" enabled="1"><Features>
      <Feature name="C" enabled="1"/>
    </Features></Feature>
  </Features></Feature>
</Features>)";

std::unique_ptr<FeatureManagerImpl> MakeManager() {
  return std::make_unique<FeatureManagerImpl>(
      detail::ReadFeatureDocument(std::string_view(kRuntime), "win"),
      detail::ReadFeatureDocument(std::string_view(kBuiltin), "win"), "win");
}

// Every key of every map, and each written as a host might mistype it.
std::set<std::string> Universe(const FeatureManagerImpl& manager) {
  std::set<std::string> keys;
  for (const auto& entry : manager.RuntimeFeatures()) keys.insert(entry.first);
  for (const auto& entry : manager.BuiltinFeatures()) keys.insert(entry.first);
  for (const auto& name : manager.ConfigurableInRelease()) keys.insert(name);
  for (const auto& entry : manager.FeatureProperties())
    keys.insert(entry.first);
  for (const auto& entry : manager.OverrideFeatures()) keys.insert(entry.first);
  std::set<std::string> names = {"", "/", "//", "NoSuchFeature", "group"};
  for (const std::string& key : keys) {
    names.insert(key);
    names.insert("/" + key);
    names.insert(key + "/");
    names.insert(key + "/Unknown");
    for (std::size_t at = key.find('/'); at != std::string::npos;
         at = key.find('/', at + 1)) {
      std::string doubled = key;
      doubled.insert(at, "/");
      names.insert(doubled);
      names.insert(key.substr(0, at));
    }
  }
  return names;
}

// The answers of the resolution over the maps, with the stage and property
// rules written out as the interface describes them.
detail::FeatureAnswer FromMaps(FeatureManagerImpl& manager,
                               const std::string& name) {
  detail::NoResolutionObserver observer;
  detail::FeatureAnswer answer;
  answer.enabled = detail::ResolveFeature(manager, name, observer);
  if (!answer.enabled) return answer;
  const auto runtime = manager.RuntimeFeatures().find(name);
  const auto overridden = manager.OverrideFeatures().find(name);
  if (runtime != manager.RuntimeFeatures().end()) {
    answer.stage = runtime->second.getStage();
  } else if (overridden != manager.OverrideFeatures().end() &&
             overridden->second) {
    answer.stage = QVFeatureEnableStage::Release;
  }
  const auto properties = manager.FeatureProperties().find(name);
  if (properties != manager.FeatureProperties().end()) {
    answer.properties = &properties->second;
  }
  return answer;
}

void ExpectAgreement(FeatureManagerImpl& manager, const char* state) {
  ASSERT_NE(manager.AnswerTable(), nullptr) << state;
  for (const std::string& name : Universe(manager)) {
    const detail::FeatureAnswer expected = FromMaps(manager, name);
    // The first query may take the locked path, the second the table alone.
    for (int round = 0; round < 2; ++round) {
      const detail::FeatureAnswer got = manager.AnswerFeature(name);
      EXPECT_EQ(got.enabled, expected.enabled) << state << ": " << name;
      EXPECT_EQ(got.stage, expected.stage) << state << ": " << name;
      EXPECT_EQ(got.properties, expected.properties) << state << ": " << name;
    }
  }
}

// SetFeatureEnabled() calls that change ancestors, odd names, new names and
// the empty name.
void ChangeFeatures(FeatureManagerImpl& manager) {
  manager.SetFeatureEnabled("Off", true);            // unblocks Off/...
  manager.SetFeatureEnabled("Group", false);         // blocks Group/...
  manager.SetFeatureEnabled("New/Path/Leaf", true);  // three new names
  manager.SetFeatureEnabled("//Odd//Name/", true);
  manager.SetFeatureEnabled("/Fresh//Odd", true);  // a new odd name, then
  manager.SetFeatureEnabled("Fresh", false);       // its joined ancestor
  manager.SetFeatureEnabled("Unmarked", false);
  manager.SetFeatureEnabled("", true);
  manager.SetFeatureEnabled("Pushed", false);  // an override name
  for (int i = 0; i < 40; ++i) {  // enough new names to grow the table
    manager.SetFeatureEnabled("Grow/Name" + std::to_string(i), i % 2 == 0);
  }
}

const std::map<std::string, bool>& Overrides() {
  static const std::map<std::string, bool> overrides = {
      {"Group/Leaf", false},  {"Plain", false},    {"Pushed", true},
      {"OnlyOverride", true}, {"Off/Child", true}, {"/Lead", false},
      {"Group/Deep", true}};
  return overrides;
}

TEST(AnswerTable, AgreesWhileTrackingIsOn) {
  auto manager = MakeManager();
  ExpectAgreement(*manager, "tracking, nothing pushed");
  ChangeFeatures(*manager);
  ExpectAgreement(*manager, "tracking, after SetFeatureEnabled");
}

TEST(AnswerTable, AgreesAfterALocalReadPush) {
  auto manager = MakeManager();
  auto overrides = Overrides();
  ASSERT_EQ(manager->SetOverrideFeatures(std::move(overrides), LocalRead),
            kStatusSuccess);
  ExpectAgreement(*manager, "tracking, overrides pushed");
  ChangeFeatures(*manager);
  ExpectAgreement(*manager, "tracking, overrides, SetFeatureEnabled");
}

TEST(AnswerTable, AgreesOnceTrackingHasEnded) {
  for (const bool queriedFirst : {false, true}) {
    auto manager = MakeManager();
    if (queriedFirst) ExpectAgreement(*manager, "before the final push");
    auto overrides = Overrides();
    ASSERT_EQ(manager->SetOverrideFeatures(std::move(overrides), Synced),
              kStatusSuccess);
    ASSERT_FALSE(manager->IsTrackingFeatureQueries());
    ASSERT_TRUE(manager->AnswerTable()->IsFinal());
    ExpectAgreement(*manager, "tracking ended");
    ChangeFeatures(*manager);
    EXPECT_TRUE(manager->AnswerTable()->IsFinal());
    ExpectAgreement(*manager, "tracking ended, after SetFeatureEnabled");
  }
}

// SetFeatureEnabled() recomputes only the names below a written path whose
// blocking changed, and the odd names with that path among their joined
// ancestors: "/Area/Odd" and "/Area//Deep/" do not start with "Area/", yet
// "Area" is an ancestor path of both. Writes that change no blocking (an
// enabled or absent path enabled again) leave every other answer as it was.
TEST(AnswerTable, FollowsOnlyTheBlocksThatChange) {
  constexpr char kOdd[] = R"(<Features>
    <Feature name="Area" enabled="1"/>
    <Feature name="Area/Leaf" enabled="1" configurableInRelease="1"/>
    <Feature name="/Area/Odd" enabled="1" configurableInRelease="1"/>
    <Feature name="/Area//Deep/" enabled="1" configurableInRelease="1"/>
    <Feature name="/Absent/Odd" enabled="1" configurableInRelease="1"/>
  </Features>)";
  for (const bool final : {false, true}) {
    FeatureManagerImpl manager(
        detail::ReadFeatureDocument(std::string_view(kOdd), "win"),
        detail::ReadFeatureDocument(std::string_view(kBuiltin), "win"), "win");
    if (final) {
      ASSERT_EQ(manager.SetOverrideFeatures({}, Synced), kStatusSuccess);
    }
    ExpectAgreement(manager, "before");
    manager.SetFeatureEnabled("Area", false);  // blocks all three
    EXPECT_FALSE(manager.IsFeatureEnabled("/Area/Odd"));
    ExpectAgreement(manager, "Area disabled");
    manager.SetFeatureEnabled("Area/Leaf", true);  // unblocks Area again
    ExpectAgreement(manager, "Area enabled by its child");
    manager.SetFeatureEnabled("Absent", false);  // a new, blocking path
    EXPECT_FALSE(manager.IsFeatureEnabled("/Absent/Odd"));
    ExpectAgreement(manager, "Absent disabled");
    manager.SetFeatureEnabled("Absent/Odd", true);  // unblocks Absent
    manager.SetFeatureEnabled("Area", true);        // changes no block
    ExpectAgreement(manager, "after the last writes");
  }
}

TEST(AnswerTable, RecordsOnFirstUseOnly) {
  auto manager = MakeManager();
  // Known and unknown names: the first query records, the answers stay
  // when a later LocalRead push tries to change them.
  for (const std::string name : {"Group/Leaf", "NoSuchFeature"}) {
    const bool before = manager->IsFeatureEnabled(name);
    EXPECT_EQ(manager->SetOverrideFeatures({{name, !before}}, LocalRead),
              kStatusFailure)
        << name << " was not recorded";
    EXPECT_EQ(manager->IsFeatureEnabled(name), before) << name;
  }
  // A name never asked for takes its override.
  EXPECT_EQ(manager->SetOverrideFeatures({{"Plain", false}}, Synced),
            kStatusSuccess);
  EXPECT_FALSE(manager->IsFeatureEnabled("Plain"));
  EXPECT_TRUE(manager->IsFeatureEnabled("Group/Beta"));
}

TEST(AnswerTable, KeepsTheEmptyNameOut) {
  auto manager = MakeManager();
  manager->SetFeatureEnabled("", true);
  ASSERT_EQ(manager->SetOverrideFeatures({{"", true}}, Synced), kStatusSuccess);
  EXPECT_EQ(manager->AnswerTable()->Find("", detail::HashName("")), nullptr);
  EXPECT_FALSE(manager->IsFeatureEnabled(""));
  EXPECT_EQ(manager->GetFeatureStage(""), QVFeatureEnableStage::Disabled);
}

TEST(AnswerTable, OddPaths) {
  EXPECT_TRUE(detail::IsOddPath("/A"));
  EXPECT_TRUE(detail::IsOddPath("A/"));
  EXPECT_TRUE(detail::IsOddPath("A//B"));
  EXPECT_TRUE(detail::IsOddPath("/"));
  EXPECT_FALSE(detail::IsOddPath("A/B"));
  EXPECT_FALSE(detail::IsOddPath("A"));
}

}  // namespace
}  // namespace qv
