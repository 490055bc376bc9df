// A host built from its own copy of the public declarations, linked against
// the shared library only. It checks that every declared member is exported
// and that calls through the virtual slots reach the operations in the order
// the header promises.
#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qv {

// Exercises a prebuilt library through locally repeated class and function declarations, so a
// mismatch shows up as a link error or a failed check. The declarations fix the names, the object
// layout and the virtual order that main() relies on. main() tests the stage type first, then
// starts a manager from an in-memory document and calls it through the interface pointer, each
// step building on the state left by the previous one. After shutdown it tries the path overload,
// the assert hook and a host-derived manager. Failures accumulate in one counter, which decides
// the exit status.
class QVFeatureEnableStage {
 public:
  enum LifeCycleStage : int {
    Disabled = 0,
    Internal = 1,
    PublicBeta = 2,
    Release = 3
  };
  QVFeatureEnableStage();
  QVFeatureEnableStage(const std::string& text);
  QVFeatureEnableStage(bool enabled);
  QVFeatureEnableStage(const QVFeatureEnableStage& other) = default;
  QVFeatureEnableStage& operator=(const QVFeatureEnableStage& other);
  QVFeatureEnableStage& operator=(QVFeatureEnableStage&& other);
  explicit operator bool() const;
  LifeCycleStage getStage() const;

 private:
  // The sole data member, so it sets the object's size. The library's constructors write into
  // storage the host allocates, and both sides must agree on it.
  LifeCycleStage m_stage;
};

using FeatureProperty = std::pair<std::string, std::string>;

// The order of the virtual functions is the contract: swapping two with compatible signatures
// would still link, but calls would land in the wrong operation. The slot numbers in main() count
// from the first function after the destructor.
class IFeatureManager {
 public:
  IFeatureManager();
  IFeatureManager(const IFeatureManager& other);
  IFeatureManager& operator=(const IFeatureManager& other);
  virtual ~IFeatureManager();
  virtual bool IsFeatureEnabled(const std::string& name) = 0;
  virtual std::string GetFeatureAttribute(const std::string& name,
                                          const std::string& defaultValue) = 0;
  virtual double GetFeatureAttributeDouble(const std::string& name,
                                           double defaultValue) = 0;
  virtual int GetFeatureAttributeInt(const std::string& name,
                                     int defaultValue) = 0;
  virtual void SetFeatureEnabled(const std::string& name, bool enabled) = 0;
  virtual void GetFeatureProperties(const std::string& name,
                                    std::vector<FeatureProperty>& out) = 0;
  virtual QVFeatureEnableStage::LifeCycleStage GetFeatureStage(
      const std::string& name) = 0;
  virtual void GetAllFeatureNames(std::set<std::string>& out) = 0;
};

enum QVFMZephraSyncState : int { LocalRead = 0, Synced = 1, SyncStopped = 2 };

int InitFeatureManager(std::istream& doc, const std::string& platform,
                       const std::string&);
int InitFeatureManager(const std::string& path, const std::string& platform,
                       const std::string&);
void DeinitFeatureManager();
IFeatureManager* GetFeatureManager();
bool IsFeatureManagerInitialized();
int SetOverrideFeatures(std::map<std::string, bool>&& overrides,
                        QVFMZephraSyncState state);
int SetOverrideAttributes(std::map<std::string, std::string>&& overrides,
                          QVFMZephraSyncState state);
const std::map<std::string, bool>& GetOverridenFeatures();
bool IsZephraLocalReadComplete();

namespace qvfm {
void AssertFn(bool, const char* const, unsigned int, const char* const);
void SetAssertFunction(void (*)(bool, const char* const, unsigned int,
                                const char* const));
}  // namespace qvfm

}  // namespace qv

namespace {

int g_failures = 0;

// Records a failure and carries on, so one run can report several broken members.
void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "FAILED: %s\n", what);
    ++g_failures;
  }
}

int g_asserts = 0;
void CountAssert(bool, const char* const, unsigned int, const char* const) {
  ++g_asserts;
}

// A host-side implementation of the interface: constructing it needs the
// library's exported constructor and vtable-related symbols.
class HostManager : public qv::IFeatureManager {
 public:
  bool IsFeatureEnabled(const std::string&) override { return true; }
  std::string GetFeatureAttribute(const std::string&,
                                  const std::string& d) override {
    return d;
  }
  double GetFeatureAttributeDouble(const std::string&, double d) override {
    return d;
  }
  int GetFeatureAttributeInt(const std::string&, int d) override { return d; }
  void SetFeatureEnabled(const std::string&, bool) override {}
  void GetFeatureProperties(const std::string&,
                            std::vector<qv::FeatureProperty>&) override {}
  qv::QVFeatureEnableStage::LifeCycleStage GetFeatureStage(
      const std::string&) override {
    // Differs from Disabled, which is zero, so a zero result cannot pass the check in main().
    return qv::QVFeatureEnableStage::Release;
  }
  void GetAllFeatureNames(std::set<std::string>&) override {}
};

}  // namespace

int main() {
  using Stage = qv::QVFeatureEnableStage;
  // The explicit std::string matters: a bare literal would convert from pointer to bool and select
  // the bool constructor, giving Release instead of Internal.
  Check(Stage(std::string("internal")).getStage() == Stage::Internal,
        "text constructor");
  Check(Stage(true).getStage() == Stage::Release, "bool constructor");
  Stage moved;
  // Assigning a temporary selects the move assignment, which the library must export.
  moved = Stage(std::string("publicbeta"));
  Check(static_cast<bool>(moved) && Stage().getStage() == Stage::Disabled,
        "stage members");

  std::istringstream doc(
      "<Features><Feature name=\"G\" enabled=\"1\" configurableInRelease=\"1\">"
      "<Properties><Property name=\"p\" value=\"v\"/></Properties>"
      "<Features><Feature name=\"L\" enabled=\"internal\" "
      "configurableInRelease=\"1\"/>"
      "</Features></Feature></Features>");
  Check(qv::InitFeatureManager(doc, "linux", "") == 0, "init");
  Check(qv::IsFeatureManagerInitialized(), "initialised");
  qv::IFeatureManager* m = qv::GetFeatureManager();
  // Slot by slot, through the host's own declaration of the vtable.
  Check(m->IsFeatureEnabled("G/L"), "slot 1 IsFeatureEnabled");
  // One override serves three checks: "2.5" reads as the text 2.5, the double 2.5 and the int 2.
  // The defaults passed are "d" and 0, so a lookup that fell back to them would fail.
  Check(qv::SetOverrideAttributes({{"a", "2.5"}}, qv::LocalRead) == 0,
        "attribute push");
  Check(m->GetFeatureAttribute("a", "d") == "2.5",
        "slot 2 GetFeatureAttribute");
  Check(m->GetFeatureAttributeDouble("a", 0) == 2.5,
        "slot 3 GetFeatureAttributeDouble");
  Check(m->GetFeatureAttributeInt("a", 0) == 2,
        "slot 4 GetFeatureAttributeInt");
  // Only the parent is switched off, yet G/L must then read as disabled.
  m->SetFeatureEnabled("G", false);
  Check(!m->IsFeatureEnabled("G/L"), "slot 5 SetFeatureEnabled");
  m->SetFeatureEnabled("G/L", true);
  std::vector<qv::FeatureProperty> properties;
  m->GetFeatureProperties("G", properties);
  Check(properties.size() == 1 && properties[0].second == "v",
        "slot 6 GetFeatureProperties");
  // The document gives G/L the stage internal; after being switched off and on at run time it must
  // report Release.
  m->SetFeatureEnabled("G/L", false);
  m->SetFeatureEnabled("G/L", true);
  Check(m->GetFeatureStage("G/L") == Stage::Release, "slot 7 GetFeatureStage");
  std::set<std::string> names;
  m->GetAllFeatureNames(names);
  // The document declares just G and G/L, so a size above 2 requires at least one further name.
  Check(names.count("G/L") == 1 && names.size() > 2,
        "slot 8 GetAllFeatureNames");
  // With a manager running, this push must return a nonzero status, yet X must still appear among
  // the overridden features.
  Check(qv::SetOverrideFeatures({{"X", true}}, qv::LocalRead) != 0,
        "late feature push");
  Check(qv::GetOverridenFeatures().count("X") == 1, "GetOverridenFeatures");
  Check(qv::IsZephraLocalReadComplete(), "IsZephraLocalReadComplete");
  // The pointer m is not used beyond this point, as the manager it came from is gone.
  qv::DeinitFeatureManager();
  Check(qv::GetFeatureManager() == nullptr, "deinit");
  Check(
      qv::InitFeatureManager(std::string("/nonexistent"), "", "") == 0x5041524D,
      "path init");

  // Installed before AssertFn is called, so the single false assertion brings the count from 0 to
  // exactly 1.
  qv::qvfm::SetAssertFunction(&CountAssert);
  qv::qvfm::AssertFn(false, "f", 1, nullptr);
  Check(g_asserts == 1, "assert handler");

  HostManager host;
  qv::IFeatureManager& base = host;
  Check(base.GetFeatureStage("x") == Stage::Release, "host implementation");

  if (g_failures == 0) std::puts("independent host: all checks passed");
  return g_failures == 0 ? 0 : 1;
}
