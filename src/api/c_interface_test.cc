// The C interface against the C++ one: one table of operations, each run
// through the qvfm_ function and through the C++ call it stands for, on two
// managers built alike; the two transcripts must agree step by step. The
// pushes sit between the queries, so a name the C layer recorded differently
// shows in a later answer. Then what only the C layer has: its argument
// rules, truncation, the assertion handler and the version.
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"
#include "support/test_support.h"

namespace qv {
namespace {

// NOLINTNEXTLINE(misc-unused-using-decls): clang-tidy 14 misses "..."s uses
using std::string_literals::operator""s;

const std::string kDocument = testing::Document(
    R"(<Feature name="Group" enabled="1" configurableInRelease="1">
         <Properties><Property name="colour" value="blue"/>
                     <Property name="size" value="3"/></Properties>
         <Features>
           <Feature name="Leaf" enabled="publicbeta" configurableInRelease="1"/>
           <Feature name="Off" enabled="0" configurableInRelease="1"/>
         </Features>
       </Feature>
       <Feature name="Internal" enabled="internal" configurableInRelease="1"/>
       <Feature name="RuntimeOnly" enabled="1"/>
       <Feature name="SetDefaultLoggingAsWarning" enabled="1"/>)");

// A name as the C caller passes it: its bytes, or NULL with length 0.
struct Name {
  // The label appears only in step descriptions, so names that would print badly or look alike (an
  // embedded NUL, NULL, the empty name) can still be told apart in a failure message.
  std::string label;
  std::string bytes;
  // Set only together with empty bytes, so the C call gets NULL with length 0 while the C++ call
  // gets the empty string; the two must answer alike.
  bool null = false;

  [[nodiscard]] const char* data() const {
    return null ? nullptr : bytes.data();
  }
  [[nodiscard]] size_t size() const { return bytes.size(); }
};

// Scenario() picks entries 1, 9 and 10 of this list by index, so new names belong at the end. The
// s suffix on the NUL cases matters: "Group\0/Leaf"s keeps all 11 bytes, where a plain literal
// would be cut to "Group" and repeat the first case.
const std::vector<Name>& FeatureNames() {
  static const std::vector<Name> names = {
      {"Group", "Group"},
      {"Group/Leaf", "Group/Leaf"},
      {"Group/Off", "Group/Off"},
      {"Internal", "Internal"},
      {"RuntimeOnly", "RuntimeOnly"},
      {"exception-list name", "SetDefaultLoggingAsWarning"},
      {"pushed only", "Pushed"},
      {"unknown", "Unknown"},
      {"empty", ""},
      {"NULL", "", true},
      {"embedded NUL", "Group\0/Leaf"s},
      {"trailing NUL", "Group\0"s},
      {"long", std::string(300, 'g')},
  };
  return names;
}

// The first attribute push in Scenario() gives values to Count, Ratio, Text, the embedded NUL name
// and the empty name. Absent gets one only in the second push, so until then its lookups show the
// fallback path.
const std::vector<Name>& AttributeNames() {
  static const std::vector<Name> names = {
      {"Count", "Count"},        {"Ratio", "Ratio"}, {"Text", "Text"},
      {"embedded NUL", "A\0b"s}, {"empty", ""},      {"NULL", "", true},
      {"absent", "Absent"},
  };
  return names;
}

// Collects what a visitor is shown as one text.
void AppendProperty(void* context, const char* name, size_t name_length,
                    const char* value, size_t value_length) {
  // The context is the string that collects the transcript. Appending by length keeps embedded NUL
  // bytes, and the "name=value;" form has to stay the same as the one the C++ side builds in
  // AddFeatureQueries().
  auto* out = static_cast<std::string*>(context);
  out->append(name, name_length).append("=").append(value, value_length);
  out->append(";");
}
void AppendName(void* context, const char* name, size_t name_length) {
  static_cast<std::string*>(context)->append(name, name_length).append(";");
}
void AppendOverride(void* context, const char* name, size_t name_length,
                    int enabled) {
  // Reduces the flag to 1 or 0, the text that OverrideStateOperations() writes for the C++ bool.
  auto* out = static_cast<std::string*>(context);
  out->append(name, name_length).append(enabled ? "=1;" : "=0;");
}

// Looks the manager up on each call instead of keeping a reference, because the steps are built
// before a manager exists. A manager must be initialised by the time a step runs.
IFeatureManager& Cpp() { return *GetFeatureManager(); }

// Shared by both sides so that only the values can differ: enabled 1, stage 2, reason 3 and
// decider "Group" give "1,2,3,Group".
std::string DetailText(int enabled, int stage, int reason,
                       std::string_view decidedBy) {
  return std::to_string(enabled) + "," + std::to_string(stage) + "," +
         std::to_string(reason) + "," + std::string(decidedBy);
}

// One step of the scenario, through either interface.
struct Operation {
  // Both closures return their answer as text, so steps of quite different kinds can be kept in
  // one list and compared with a plain string comparison. They own what they capture, since they
  // run long after the builder has returned.
  std::string what;
  std::function<std::string()> c;
  std::function<std::string()> cpp;
};

void AddFeatureQueries(std::vector<Operation>& ops, const std::string& phase) {
  // Adds four steps for each of the 13 names, 52 in a call. The queries are not free of effect: a
  // name asked for here can be recorded by the manager, which changes how a later push of that
  // name is answered.
  for (const Name& n : FeatureNames()) {
    // The phase tells apart the repeated runs of the same query, so a mismatch shows after which
    // push it arose.
    const std::string at = phase + " " + n.label;
    ops.push_back(
        {"is_enabled " + at,
         [n] { return std::to_string(qvfm_is_enabled(n.data(), n.size())); },
         [n] {
           return std::to_string(Cpp().IsFeatureEnabled(n.bytes) ? 1 : 0);
         }});
    ops.push_back(
        {"stage " + at,
         [n] { return std::to_string(qvfm_get_stage(n.data(), n.size())); },
         [n] {
           return std::to_string(
               static_cast<int>(Cpp().GetFeatureStage(n.bytes)));
         }});
    ops.push_back(
        {"detail " + at,
         [n] {
           // Zeroed first, so that a call that fails without writing still gives a defined text,
           // and the status in front of it shows the failure.
           qvfm_detail detail{};
           const int status = qvfm_get_detail(n.data(), n.size(), &detail);
           return std::to_string(status) + ":" +
                  DetailText(detail.enabled, detail.stage, detail.reason,
                             std::string_view(detail.decided_by,
                                              detail.decided_by_size));
         },
         [n] {
           // The leading "0:" is the status the C call must return; the C++ function has none, so
           // it is written as a constant.
           const FeatureDetail detail = GetFeatureDetail(n.bytes);
           return "0:" + DetailText(detail.enabled, detail.stage,
                                    static_cast<int>(detail.reason),
                                    detail.decidedBy);
         }});
    ops.push_back({"properties " + at,
                   [n] {
                     // The visitor appends in visiting order, so the C layer must also show the
                     // properties in the order of the C++ vector. For a name without properties
                     // both sides give "0:", which means success with no visit.
                     std::string out;
                     const int status = qvfm_get_properties(
                         n.data(), n.size(), AppendProperty, &out);
                     return std::to_string(status) + ":" + out;
                   },
                   [n] {
                     std::vector<FeatureProperty> properties;
                     Cpp().GetFeatureProperties(n.bytes, properties);
                     std::string out;
                     for (const auto& [name, value] : properties) {
                       out.append(name).append("=").append(value).append(";");
                     }
                     return "0:" + out;
                   }});
  }
}

// The C result of qvfm_get_attribute with a buffer of `size` bytes, and
// what the C++ text says it must be: the returned length, then the bytes
// before the NUL. A write past the buffer shows as "overflow".
std::string CAttribute(const Name& n, const char* fallback, size_t size) {
  // Eight guard bytes follow the part the callee is told about. They must still be '#' afterwards.
  std::string buffer(size + 8, '#');
  // With size 0 the buffer is NULL as well, the way a caller asks for the length alone. The
  // returned length is that of the whole value, even when the copy is cut.
  const size_t length = qvfm_get_attribute(
      n.data(), n.size(), fallback, size == 0 ? nullptr : buffer.data(), size);
  std::string result = std::to_string(length) + ":";
  if (size != 0) {
    // One byte of the buffer goes to the NUL. For "hello, attribute" (16 bytes) and size 12,
    // length is 16 and written is 11, so the result is "16:hello, attr".
    const size_t written = std::min(length, size - 1);
    if (buffer[written] != '\0') result += "[no NUL]";
    result += buffer.substr(0, written);
  }
  // Compares the eight bytes from offset size on, the first position the callee must not touch.
  if (buffer.compare(size, 8, "########") != 0) result += "[overflow]";
  return result;
}
std::string CppAttribute(const Name& n, const char* fallback, size_t size) {
  // A NULL fallback on the C side stands for the empty text, which is spelled out here because the
  // C++ call is given a text in its place.
  const std::string text =
      Cpp().GetFeatureAttribute(n.bytes, fallback == nullptr ? "" : fallback);
  std::string result = std::to_string(text.size()) + ":";
  // Applies the truncation rule to the C++ text: size 3 and "fallback" give "8:fa", and size 1
  // leaves only the length, as the single byte holds the NUL.
  if (size != 0) result += text.substr(0, size - 1);
  return result;
}

void AddAttributeLookups(std::vector<Operation>& ops,
                         const std::string& phase) {
  for (const Name& n : AttributeNames()) {
    const std::string at = phase + " " + n.label;
    // The default -7 differs from the numbers pushed later, so a transcript shows whether the
    // value or the default was returned.
    ops.push_back({"attribute_int " + at,
                   [n] {
                     return std::to_string(
                         qvfm_get_attribute_int(n.data(), n.size(), -7));
                   },
                   [n] {
                     return std::to_string(
                         Cpp().GetFeatureAttributeInt(n.bytes, -7));
                   }});
    // std::to_string prints six decimals, so the two doubles are compared to that precision and
    // not bit by bit.
    ops.push_back({"attribute_double " + at,
                   [n] {
                     return std::to_string(
                         qvfm_get_attribute_double(n.data(), n.size(), 0.5));
                   },
                   [n] {
                     return std::to_string(
                         Cpp().GetFeatureAttributeDouble(n.bytes, 0.5));
                   }});
    // The sizes cover no buffer, room for the NUL alone, a cut inside the text, a size that holds
    // "fallback" but cuts the 16-byte Text value, and one that holds both whole.
    for (const size_t size :
         {size_t{0}, size_t{1}, size_t{3}, size_t{12}, size_t{64}}) {
      // The cast gives both elements the type const char*; with a bare nullptr the braced list
      // would have no single element type and the loop would not compile.
      for (const char* fallback :
           {"fallback", static_cast<const char*>(nullptr)}) {
        const std::string what = "attribute[" + std::to_string(size) + "," +
                                 (fallback ? fallback : "NULL") + "] " + at;
        // The closures copy the name but only the pointer of the fallback, which stays valid
        // because it is a string literal or NULL.
        ops.push_back({what, [=] { return CAttribute(n, fallback, size); },
                       [=] { return CppAttribute(n, fallback, size); }});
      }
    }
  }
}

// Pushes the same overrides through either interface.
Operation FeaturePush(const std::string& what,
                      const std::map<std::string, bool>& overrides, int state) {
  // Capturing by value copies the map into both closures, although the parameter is a reference.
  // That is needed because the argument is a temporary that is gone before the steps run.
  return {what,
          [=] {
            std::vector<qvfm_feature_override> entries;
            entries.reserve(overrides.size());
            for (const auto& [name, enabled] : overrides) {
              // The entry only borrows the name's bytes from the captured map, which outlives the
              // call. Passing the size keeps "Group\0/Leaf" at 11 bytes.
              entries.push_back({name.data(), name.size(), enabled ? 1 : 0});
            }
            return std::to_string(qvfm_set_override_features(
                entries.data(), entries.size(), state));
          },
          [=] {
            // The captured map is const inside the closure and cannot be moved from, so a local
            // copy is made for the C++ function to take over.
            std::map<std::string, bool> copy = overrides;
            return std::to_string(SetOverrideFeatures(
                std::move(copy), static_cast<QVFMZephraSyncState>(state)));
          }};
}

Operation AttributePush(const std::string& what,
                        const std::map<std::string, std::string>& overrides,
                        int state) {
  return {what,
          [=] {
            std::vector<qvfm_attribute_override> entries;
            entries.reserve(overrides.size());
            for (const auto& [name, value] : overrides) {
              // Name and value travel with their own lengths, so the value "x\0y" arrives as three
              // bytes and the empty name as a pointer with length 0.
              entries.push_back(
                  {name.data(), name.size(), value.data(), value.size()});
            }
            return std::to_string(qvfm_set_override_attributes(
                entries.data(), entries.size(), state));
          },
          [=] {
            std::map<std::string, std::string> copy = overrides;
            return std::to_string(SetOverrideAttributes(
                std::move(copy), static_cast<QVFMZephraSyncState>(state)));
          }};
}

std::vector<Operation> OverrideStateOperations(const std::string& phase) {
  // These steps look at the override state itself rather than at answers derived from it, so a
  // name stored wrongly by a push shows here directly, even if no query asks for it.
  return {
      {"local_read_complete " + phase,
       [] { return std::to_string(qvfm_is_local_read_complete()); },
       [] { return std::to_string(IsZephraLocalReadComplete() ? 1 : 0); }},
      {"overridden " + phase,
       [] {
         std::string out;
         const int status = qvfm_get_overridden_features(AppendOverride, &out);
         return std::to_string(status) + ":" + out;
       },
       [] {
         // The C visitor's text is compared with a walk over the live C++ map, so names, flags and
         // order must all match.
         std::string out;
         for (const auto& [name, enabled] : GetOverridenFeatures()) {
           out += name + (enabled ? "=1;" : "=0;");
         }
         return "0:" + out;
       }},
      {"all names " + phase,
       [] {
         std::string out;
         const int status = qvfm_get_all_feature_names(AppendName, &out);
         return std::to_string(status) + ":" + out;
       },
       [] {
         // The set is sorted and the C text is in visiting order, so qvfm_get_all_feature_names
         // must deliver sorted names without duplicates to pass.
         std::set<std::string> names;
         Cpp().GetAllFeatureNames(names);
         std::string out;
         for (const std::string& name : names) out += name + ";";
         return "0:" + out;
       }},
  };
}

Operation SetEnabled(const Name& n, bool enabled) {
  return {"set_feature_enabled " + n.label + (enabled ? " on" : " off"),
          [=] {
            return std::to_string(
                qvfm_set_feature_enabled(n.data(), n.size(), enabled ? 1 : 0));
          },
          [=] {
            // The C++ call's result is not part of the transcript; the constant "0" demands that
            // the C function reports success, also for the NULL name with length 0.
            Cpp().SetFeatureEnabled(n.bytes, enabled);
            return std::string("0");
          }};
}

// Queries, a push of each kind in `state`, the queries again, a Synced push
// that changes everything, the queries again, SetFeatureEnabled, and the
// queries a last time.
std::vector<Operation> Scenario(int state, bool queryFirst) {
  // The order of the steps is the test. Pushes change the manager's state and queries can fix an
  // answer, so moving a step changes what the later ones see. The steps are only described here
  // and nothing runs yet.
  std::vector<Operation> ops;
  // Asking first means the first push meets names that already have answers; without it the push
  // comes before any query. The two cases take different paths through the manager.
  if (queryFirst) {
    AddFeatureQueries(ops, "before");
    AddAttributeLookups(ops, "before");
  }
  // Leaf and Off get the opposite of their document values, and Pushed is not in the document.
  // "Group\0/Leaf" is on while "Group/Leaf" is off, so a C layer that stopped at the NUL would
  // record the wrong name and disagree in the queries that follow.
  ops.push_back(FeaturePush("first feature push",
                            {{"Group/Leaf", false},
                             {"Group/Off", true},
                             {"Pushed", true},
                             {"Group\0/Leaf"s, true},
                             {"", true}},
                            state));
  // The values have something to parse or to keep: a leading space and trailing words around 42,
  // an exponent form, a text longer than some of the buffers, and a NUL in both name and value.
  ops.push_back(AttributePush("first attribute push",
                              {{"Count", " 42 apples"},
                               {"Ratio", "2.5e1"},
                               {"Text", "hello, attribute"},
                               {"A\0b"s, "x\0y"s},
                               {"", "empty"}},
                              state));
  for (Operation& op : OverrideStateOperations("after first push")) {
    ops.push_back(std::move(op));
  }
  AddFeatureQueries(ops, "after first push");
  AddAttributeLookups(ops, "after first push");
  // Always sent as Synced, whatever state the first push had. If the first push already ended the
  // tracking this one may be received differently; the test does not fix which, only that both
  // interfaces agree.
  ops.push_back(FeaturePush("second feature push",
                            {{"Group", false}, {"Unknown", true}},
                            QVFM_SYNC_SYNCED));
  ops.push_back(AttributePush("second attribute push",
                              {{"Count", "9"}, {"Absent", "now here"}},
                              QVFM_SYNC_SYNCED));
  for (Operation& op : OverrideStateOperations("after second push")) {
    ops.push_back(std::move(op));
  }
  AddFeatureQueries(ops, "after second push");
  AddAttributeLookups(ops, "after second push");
  // The indices refer to the order in FeatureNames(). The NULL entry reaches the C++ side as the
  // empty name, which the first push also named.
  ops.push_back(SetEnabled(FeatureNames()[1], false));  // Group/Leaf
  ops.push_back(SetEnabled(FeatureNames()[10], true));  // embedded NUL
  ops.push_back(SetEnabled(FeatureNames()[9], true));   // NULL: the empty name
  AddFeatureQueries(ops, "after set_feature_enabled");
  return ops;
}

class CInterfaceTest : public ::testing::TestWithParam<std::tuple<int, bool>> {
 protected:
  // The manager is global to the process, and initialising while one exists succeeds without
  // replacing it. A manager left by another test would therefore be queried unnoticed, with its
  // earlier pushes still in place.
  void SetUp() override { DeinitFeatureManager(); }
  void TearDown() override { DeinitFeatureManager(); }
};

TEST_P(CInterfaceTest, EveryFunctionAnswersAsItsCppCounterpart) {
  const auto [state, queryFirst] = GetParam();
  // Built once and used for both runs, so the two interfaces get the same steps in the same order.
  // This can come before the initialisation because the closures look up the manager only when
  // called.
  const std::vector<Operation> ops = Scenario(state, queryFirst);

  ASSERT_EQ(qvfm_init_buffer(kDocument.data(), kDocument.size(), "win"),
            QVFM_STATUS_SUCCESS);
  // The C answers are stored because only one manager can exist at a time: the whole C run has to
  // finish, and its manager go, before the C++ run starts.
  std::vector<std::string> viaC;
  viaC.reserve(ops.size());
  for (const Operation& op : ops) viaC.push_back(op.c());
  // Without this the next initialisation would keep the used manager, and the C++ steps would
  // start from the state the C pushes left behind.
  qvfm_deinit();
  EXPECT_EQ(qvfm_is_initialized(), 0);

  std::istringstream document(kDocument);
  ASSERT_EQ(InitFeatureManager(document, "win", ""), kStatusSuccess);
  ASSERT_EQ(qvfm_is_initialized(), 1);
  // The C++ steps run here, one per comparison. EXPECT rather than ASSERT lets the run go on after
  // a mismatch, so the remaining steps still execute in order and report too.
  for (size_t i = 0; i < ops.size(); ++i) {
    EXPECT_EQ(viaC[i], ops[i].cpp()) << ops[i].what;
  }
}

// Four states with and without first queries make eight runs. 7 is passed beside the three named
// states; both sides convert the int to the C++ enum with the same cast, so they have to agree on
// it as well.
INSTANTIATE_TEST_SUITE_P(
    SyncStates, CInterfaceTest,
    ::testing::Combine(::testing::Values(QVFM_SYNC_LOCAL_READ, QVFM_SYNC_SYNCED,
                                         QVFM_SYNC_STOPPED, 7),
                       ::testing::Bool()));

// The scenario must reach every tracking state it claims to: a LocalRead
// push after queries fails and leaves tracking on, a final one ends it.
TEST(CInterfaceScenarioTest, PushesTakeEffectAsTheStatesSay) {
  const testing::ScopedManager scoped(kDocument);
  // This query is what makes the next push fail: the answer 1 has now been given, and the push
  // wants 0 for the same name. 10 is the length of "Group/Leaf" without its NUL.
  EXPECT_EQ(qvfm_is_enabled("Group/Leaf", 10), 1);
  const qvfm_feature_override off[] = {{"Group/Leaf", 10, 0}, {"New", 3, 1}};
  EXPECT_EQ(qvfm_set_override_features(off, 2, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_is_enabled("Group/Leaf", 10), 1);  // stable
  EXPECT_EQ(qvfm_is_enabled("New", 3), 1);          // applied all the same
  EXPECT_TRUE(scoped.impl().IsTrackingFeatureQueries());
  // An empty push is enough to end the tracking, since it is the Synced state that does so and not
  // the entries. It names nothing already answered, so it succeeds where the one before failed.
  EXPECT_EQ(qvfm_set_override_features(nullptr, 0, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  EXPECT_FALSE(scoped.impl().IsTrackingFeatureQueries());
}

// ---------------------------------------------------------------------------
// What only the C layer has.

class CInterfaceArgumentsTest : public ::testing::Test {
 protected:
  void SetUp() override { DeinitFeatureManager(); }
  // The assertion handler is process-wide like the manager, so it is reset too; otherwise a
  // handler installed by one test would receive the reports of the next.
  void TearDown() override {
    DeinitFeatureManager();
    qvfm_set_assert_handler(nullptr);
  }
};

// Passed where there is nothing to visit; a single call fails the test. One such function is
// needed for each visitor signature.
void NeverCalled(void*, const char*, size_t) { ADD_FAILURE() << "visited"; }
void NeverCalledProperty(void*, const char*, size_t, const char*, size_t) {
  ADD_FAILURE() << "visited";
}
void NeverCalledOverride(void*, const char*, size_t, int) {
  ADD_FAILURE() << "visited";
}

TEST_F(CInterfaceArgumentsTest, WithoutAManagerEveryFunctionGivesItsDefault) {
  EXPECT_EQ(qvfm_is_initialized(), 0);
  EXPECT_EQ(qvfm_is_enabled("Group", 5), 0);
  EXPECT_EQ(qvfm_get_stage("Group", 5), QVFM_STAGE_DISABLED);
  // Starts with values that differ from the expected ones, so a call that returned success without
  // filling the structure would fail the checks below.
  qvfm_detail detail{1, 1, -1, "x", 1};
  EXPECT_EQ(qvfm_get_detail("Group", 5, &detail), QVFM_STATUS_SUCCESS);
  EXPECT_EQ(detail.reason, QVFM_REASON_NO_MANAGER);
  EXPECT_EQ(detail.enabled, 0);
  EXPECT_EQ(detail.stage, QVFM_STAGE_DISABLED);
  EXPECT_EQ(detail.decided_by, nullptr);
  EXPECT_EQ(detail.decided_by_size, 0U);
  EXPECT_EQ(qvfm_get_attribute_int("Count", 5, 11), 11);
  EXPECT_EQ(qvfm_get_attribute_double("Ratio", 5, 1.5), 1.5);
  char out[4];
  // The fallback is truncated like a stored value: 8 is the full length of "fallback", while the
  // four bytes take "fal" and the NUL.
  EXPECT_EQ(qvfm_get_attribute("Text", 4, "fallback", out, sizeof out), 8U);
  EXPECT_STREQ(out, "fal");
  EXPECT_EQ(qvfm_get_properties("Group", 5, NeverCalledProperty, nullptr),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_get_all_feature_names(NeverCalled, nullptr),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_get_overridden_features(NeverCalledOverride, nullptr),
            QVFM_STATUS_SUCCESS);
  // Changes without a manager are accepted and dropped. A host may push before it initialises
  // without an error, but must push again afterwards for the values to count.
  const qvfm_feature_override on = {"Group", 5, 1};
  EXPECT_EQ(qvfm_set_override_features(&on, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  const qvfm_attribute_override text = {"Text", 4, "x", 1};
  EXPECT_EQ(qvfm_set_override_attributes(&text, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_set_feature_enabled("Group", 5, 1), QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_is_local_read_complete(), 0);
  qvfm_deinit();
  EXPECT_EQ(qvfm_is_initialized(), 0);
}

TEST_F(CInterfaceArgumentsTest, NullArgumentsAreRefusedOrReadAsEmpty) {
  EXPECT_EQ(qvfm_init_buffer(nullptr, 5, "win"), QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_is_initialized(), 0);
  ASSERT_EQ(qvfm_init_buffer(kDocument.data(), kDocument.size(), nullptr),
            QVFM_STATUS_SUCCESS);
  // Platform() belongs to the implementation class, hence the cast from the interface pointer. A
  // NULL platform has to arrive as the empty text.
  EXPECT_EQ(static_cast<FeatureManagerImpl*>(GetFeatureManager())->Platform(),
            "");

  // A NULL name with a length is the empty name to a query.
  EXPECT_EQ(qvfm_is_enabled(nullptr, 5), 0);
  EXPECT_EQ(qvfm_get_stage(nullptr, 5), QVFM_STAGE_DISABLED);
  EXPECT_EQ(qvfm_get_attribute_int(nullptr, 5, 3), 3);
  EXPECT_EQ(qvfm_get_attribute(nullptr, 5, nullptr, nullptr, 0), 0U);
  // ... but refused by the detail, which writes nothing then.
  qvfm_detail detail{7, 7, 7, nullptr, 0};
  EXPECT_EQ(qvfm_get_detail(nullptr, 5, &detail), QVFM_STATUS_FAILURE);
  EXPECT_EQ(detail.reason, 7);
  EXPECT_EQ(qvfm_get_detail("Group", 5, nullptr), QVFM_STATUS_FAILURE);
  char out[8] = "unset";
  // Text has no value here and the NULL fallback counts as empty, so the length is 0. The NUL is
  // still written, which replaces "unset" with an empty string.
  EXPECT_EQ(qvfm_get_attribute("Text", 4, nullptr, out, sizeof out), 0U);
  EXPECT_STREQ(out, "");

  // Visitors are required.
  EXPECT_EQ(qvfm_get_properties("Group", 5, nullptr, nullptr),
            QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_get_all_feature_names(nullptr, nullptr), QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_get_overridden_features(nullptr, nullptr),
            QVFM_STATUS_FAILURE);

  // A push with a NULL array, name or value with a length applies nothing,
  // so it ends no tracking either.
  EXPECT_EQ(qvfm_set_override_features(nullptr, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_FAILURE);
  // The first entry is valid and only the second is wrong. The empty override map checked below
  // shows that the array is judged as a whole, before its first entry is applied.
  const qvfm_feature_override features[] = {{"Pushed", 6, 1}, {nullptr, 2, 1}};
  EXPECT_EQ(qvfm_set_override_features(features, 2, QVFM_SYNC_SYNCED),
            QVFM_STATUS_FAILURE);
  const qvfm_attribute_override attributes[] = {{"Text", 4, nullptr, 3}};
  EXPECT_EQ(qvfm_set_override_attributes(attributes, 1, QVFM_SYNC_SYNCED),
            QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_set_override_attributes(nullptr, 2, QVFM_SYNC_SYNCED),
            QVFM_STATUS_FAILURE);
  EXPECT_EQ(qvfm_set_feature_enabled(nullptr, 3, 1), QVFM_STATUS_FAILURE);
  EXPECT_TRUE(GetOverridenFeatures().empty());
  auto& impl = static_cast<FeatureManagerImpl&>(*GetFeatureManager());
  // A Synced push normally ends the tracking. That it is still on proves the refused pushes never
  // reached the manager.
  EXPECT_TRUE(impl.IsTrackingFeatureQueries());
  EXPECT_TRUE(impl.IsTrackingAttributeQueries());

  // NULL with count 0 is an empty push, and a valid one.
  EXPECT_EQ(qvfm_set_override_attributes(nullptr, 0, QVFM_SYNC_SYNCED),
            QVFM_STATUS_SUCCESS);
  EXPECT_FALSE(impl.IsTrackingAttributeQueries());
}

TEST_F(CInterfaceArgumentsTest, ANameGivenTwiceInAPushTakesTheLastEntry) {
  // No bytes means no runtime document, so F and A can only get their answers from the pushes
  // below.
  ASSERT_EQ(qvfm_init_buffer(nullptr, 0, "win"), QVFM_STATUS_SUCCESS);
  const qvfm_feature_override features[] = {{"F", 1, 1}, {"F", 1, 0}};
  EXPECT_EQ(qvfm_set_override_features(features, 2, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_is_enabled("F", 1), 0);
  const qvfm_attribute_override attributes[] = {{"A", 1, "1", 1},
                                                {"A", 1, "2", 1}};
  EXPECT_EQ(qvfm_set_override_attributes(attributes, 2, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_get_attribute_int("A", 1, 0), 2);
}

TEST_F(CInterfaceArgumentsTest, DocumentsComeFromFilesAndUnterminatedBytes) {
  // The bytes need no NUL: what follows `size` is never read.
  const std::string padded = kDocument + "<garbage";
  // Passes the shorter size on purpose: the pointer leads into the padded string, but the document
  // ends before "<garbage".
  ASSERT_EQ(qvfm_init_buffer(padded.data(), kDocument.size(), "win"),
            QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_is_enabled("Group/Leaf", 10), 1);
  // A second initialisation changes nothing, whatever it is given.
  EXPECT_EQ(qvfm_init_buffer("<", 1, "win"), QVFM_STATUS_SUCCESS);
  EXPECT_EQ(qvfm_is_enabled("Group/Leaf", 10), 1);
  qvfm_deinit();

  // The same bytes as above with their full size, so that the trailing "<garbage" now belongs to
  // the document and spoils it.
  EXPECT_EQ(qvfm_init_buffer(padded.data(), padded.size(), "win"),
            QVFM_STATUS_DOCUMENT_ERROR);
  EXPECT_EQ(qvfm_init_buffer("<F\0>", 4, "win"), QVFM_STATUS_DOCUMENT_ERROR);
  // A NUL byte inside the size, before a second document or at the end:
  // the bytes are not a document.
  const std::string afterNul = kDocument + '\0' + "<Features/>";
  EXPECT_EQ(qvfm_init_buffer(afterNul.data(), afterNul.size(), "win"),
            QVFM_STATUS_DOCUMENT_ERROR);
  // The one extra byte is the terminating NUL of c_str(), the mistake of counting the terminator
  // into the size.
  EXPECT_EQ(qvfm_init_buffer(kDocument.c_str(), kDocument.size() + 1, "win"),
            QVFM_STATUS_DOCUMENT_ERROR);
  EXPECT_EQ(qvfm_init_file("/nonexistent/features.xml", "win"),
            QVFM_STATUS_DOCUMENT_ERROR);
  EXPECT_EQ(qvfm_init_file("/", "win"), QVFM_STATUS_DOCUMENT_ERROR);
  // None of the failed attempts may leave a manager behind, or the successful initialisations
  // below would change nothing.
  EXPECT_EQ(qvfm_is_initialized(), 0);

  // NULL and the empty path both mean that there is no runtime document, unlike a path that cannot
  // be read, which is an error. The tear-down in the loop lets the second round really initialise.
  for (const char* none : {static_cast<const char*>(nullptr), ""}) {
    ASSERT_EQ(qvfm_init_file(none, "win"), QVFM_STATUS_SUCCESS);
    EXPECT_TRUE(static_cast<FeatureManagerImpl*>(GetFeatureManager())
                    ->RuntimeFeatures()
                    .empty());
    qvfm_deinit();
  }
  const std::string path =
      testing::SourcePath("tests/support/builtin_fixture.xml");
  ASSERT_EQ(qvfm_init_file(path.c_str(), "win"), QVFM_STATUS_SUCCESS);
  EXPECT_FALSE(static_cast<FeatureManagerImpl*>(GetFeatureManager())
                   ->RuntimeFeatures()
                   .empty());
}

struct Report {
  // The starting condition of -1 cannot be mistaken for the 0 of a failed assertion.
  int calls = 0;
  int condition = -1;
  std::string file;
  unsigned int line = 0;
  std::string message;
};
// Global because the handler's signature has no context argument to carry it. The test resets it
// before use.
Report g_report;

void RecordReport(int condition, const char* file, unsigned int line,
                  const char* message) {
  ++g_report.calls;
  g_report.condition = condition;
  // A std::string cannot be built from NULL, and a report may come without a file, so NULL is
  // recorded as a visible text. The message needs no such care: the test shows a NULL message
  // arriving as "".
  g_report.file = file == nullptr ? "(null)" : file;
  g_report.line = line;
  g_report.message = message;
}

TEST_F(CInterfaceArgumentsTest, AssertionsReachTheCHandler) {
  g_report = {};
  qvfm_set_assert_handler(RecordReport);
  // A condition that holds is filtered out before the handler, so the count stays 0.
  qvfm_assert(1, "f.c", 1, "holds");
  EXPECT_EQ(g_report.calls, 0);
  qvfm_assert(0, "f.c", 12, nullptr);
  EXPECT_EQ(g_report.calls, 1);
  EXPECT_EQ(g_report.condition, 0);
  EXPECT_EQ(g_report.file, "f.c");
  EXPECT_EQ(g_report.line, 12U);
  EXPECT_EQ(g_report.message, "");
  // The C++ reports of the library and its host go to the same handler.
  qvfm::AssertFn(false, nullptr, 3, "from C++");
  EXPECT_EQ(g_report.calls, 2);
  EXPECT_EQ(g_report.file, "(null)");
  EXPECT_EQ(g_report.message, "from C++");

  // qvfm_assert cannot be its own handler; the installed one stays.
  qvfm_set_assert_handler(qvfm_assert);
  // The count rising by exactly one shows that RecordReport is still installed and that the call
  // did not recurse.
  qvfm_assert(0, "f.c", 4, "m");
  EXPECT_EQ(g_report.calls, 3);

  qvfm_set_assert_handler(nullptr);
  ::testing::internal::CaptureStderr();
  // With no handler set the report goes to stderr in the default format, and the count remains 3
  // because RecordReport is out of use.
  qvfm_assert(0, "f.c", 5, "to stderr");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "QVFM: Assertion Failure !\nFile: f.c, Line : 5\nto stderr");
  EXPECT_EQ(g_report.calls, 3);
}

TEST_F(CInterfaceArgumentsTest, VersionIsTheBuildsVersion) {
  EXPECT_STREQ(qvfm_version(), QVFM_VERSION_STRING);
  // Compares the pointers, not the texts, so a caller may keep the result and need not free it.
  EXPECT_EQ(qvfm_version(), qvfm_version());  // one static text
}

// A visitor may call back into the library, also to push: it is shown
// copies.
void PushFromVisitor(void* context, const char* name, size_t name_length,
                     int /*enabled*/) {
  // Borrows the name it is shown and pushes it back as off. The name must stay valid although this
  // very push replaces the map the walk started from.
  const qvfm_feature_override off = {name, name_length, 0};
  qvfm_set_override_features(&off, 1, QVFM_SYNC_SYNCED);
  ++*static_cast<int*>(context);
}

TEST_F(CInterfaceArgumentsTest, VisitorsMayCallIntoTheLibrary) {
  ASSERT_EQ(qvfm_init_buffer(nullptr, 0, "win"), QVFM_STATUS_SUCCESS);
  const qvfm_feature_override on[] = {{"A", 1, 1}, {"B", 1, 1}, {"C", 1, 1}};
  // LocalRead leaves the tracking on, so the first push made by the visitor can still replace
  // these three entries.
  ASSERT_EQ(qvfm_set_override_features(on, 3, QVFM_SYNC_LOCAL_READ),
            QVFM_STATUS_SUCCESS);
  int visits = 0;
  EXPECT_EQ(qvfm_get_overridden_features(PushFromVisitor, &visits),
            QVFM_STATUS_SUCCESS);
  // All three entries are visited although the first visit shrinks the live map to one, which is
  // possible only if the walk runs over a copy.
  EXPECT_EQ(visits, 3);
  EXPECT_EQ(GetOverridenFeatures().size(), 1U);  // the Synced push kept "A"
}

}  // namespace
}  // namespace qv
