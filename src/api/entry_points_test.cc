/*
 * Takes the library's global manager through creation, failed creation, repeated creation and
 * destruction, from streams and from paths. The manager is shared by the whole process, so the
 * fixture removes it before and after each test. Creating one while another exists succeeds and
 * keeps the old one, so a test that wants a second manager has to call DeinitFeatureManager() in
 * between.
 */
#include <cstdio>
#include <fstream>
#include <ios>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "qv/feature_manager.h"
#include "support/test_support.h"

namespace qv {
namespace {

constexpr char kRuntimeDocument[] =
    "<Features><Feature name=\"RuntimeOnly\" enabled=\"1\" "
    "configurableInRelease=\"1\"/></Features>";

class EntryPointsTest : public ::testing::Test {
 protected:
  void SetUp() override { DeinitFeatureManager(); }
  void TearDown() override { DeinitFeatureManager(); }

  // The stream is gone on return, so a test that queries the manager afterwards relies on the
  // document having been read during the call.
  static int InitFromText(const std::string& text,
                          const std::string& platform = "win") {
    std::istringstream stream(text);
    return InitFeatureManager(stream, platform, "");
  }
  // Dereferences the manager unchecked: call it only after a successful InitFeatureManager(). The
  // downcast holds because the global pointer behind GetFeatureManager() is a FeatureManagerImpl*.
  static bool HasRuntimeFeatures() {
    auto* impl = static_cast<FeatureManagerImpl*>(GetFeatureManager());
    return !impl->RuntimeFeatures().empty();
  }
};

// A stream buffer that hands out `prefix` and then fails with `Error`.
template <class Error>
class FailingBuffer : public std::streambuf {
 public:
  // The read area points into the member, not the parameter, which is moved from and dies with the
  // constructor.
  explicit FailingBuffer(std::string prefix) : prefix_(std::move(prefix)) {
    setg(prefix_.data(), prefix_.data(), prefix_.data() + prefix_.size());
  }

 protected:
  // Called once the prefix is used up, so the failure comes in mid-document: with "<Features>",
  // after ten good characters.
  int_type underflow() override { throw Error("device failed"); }

 private:
  std::string prefix_;
};

TEST_F(EntryPointsTest, UninitialisedLibraryHasNoManager) {
  EXPECT_EQ(GetFeatureManager(), nullptr);
  EXPECT_FALSE(IsFeatureManagerInitialized());
  DeinitFeatureManager();  // nothing to do, twice
  DeinitFeatureManager();
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

TEST_F(EntryPointsTest, StatusCodesSpellTheirNames) {
  // Takes the code apart into four bytes, highest first; each cast to char keeps the low eight
  // bits. 0x5041524D gives 0x50, 0x41, 0x52, 0x4D, which is "PARM".
  const auto spell = [](int code) {
    const auto value = static_cast<unsigned>(code);
    return std::string{static_cast<char>(value >> 24),
                       static_cast<char>(value >> 16),
                       static_cast<char>(value >> 8), static_cast<char>(value)};
  };
  EXPECT_EQ(kStatusSuccess, 0);
  EXPECT_EQ(spell(kStatusDocumentError), "PARM");
  EXPECT_EQ(spell(kStatusFailure), "CANT");
}

TEST_F(EntryPointsTest, NoRuntimeDocumentLoadsTheBuiltinOneOnly) {
  // Three ways of having nothing to read: a stream already failed although it holds text, one
  // whose seven characters ignore(100) has consumed, reaching the end, and one empty from the
  // start. All count as no runtime document, not as an error.
  std::istringstream failed("<Features/>");
  failed.setstate(std::ios::failbit);
  std::istringstream exhausted("ignored");
  exhausted.ignore(100);
  std::istringstream empty;
  for (std::istream* stream : {&empty, &failed, &exhausted}) {
    ASSERT_EQ(InitFeatureManager(*stream, "win", ""), kStatusSuccess);
    EXPECT_FALSE(HasRuntimeFeatures());
    EXPECT_TRUE(GetFeatureManager()->IsFeatureEnabled("DisableAsserts"));
    // Without this the next round would succeed by keeping this manager, and its stream would go
    // untested.
    DeinitFeatureManager();
  }
  ASSERT_EQ(InitFeatureManager(std::string(), "win", ""), kStatusSuccess);
  EXPECT_FALSE(HasRuntimeFeatures());
}

TEST_F(EntryPointsTest, DocumentErrorsLeaveTheLibraryUninitialised) {
  EXPECT_EQ(
      InitFeatureManager(std::string("/nonexistent/features.xml"), "win", ""),
      kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
  // The document breaks off inside a tag, so it can be read but not parsed; the status is the same
  // as for a missing path.
  EXPECT_EQ(InitFromText("<Features><Feature name=\"A\""),
            kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
  EXPECT_EQ(InitFeatureManager(testing::SourcePath("data"), "win", ""),
            kStatusDocumentError);  // a directory opens but cannot be read
  EXPECT_FALSE(IsFeatureManagerInitialized());

  // A later call with a valid source succeeds.
  EXPECT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  EXPECT_TRUE(GetFeatureManager()->IsFeatureEnabled("RuntimeOnly"));
}

TEST_F(EntryPointsTest, StreamFailuresMapToTheirStatus) {
  // A device error of the stream is a document that cannot be read; anything
  // else is a plain failure.
  FailingBuffer<std::ios_base::failure> ioError("<Features>");
  std::istream ioStream(&ioError);
  EXPECT_EQ(InitFeatureManager(ioStream, "win", ""), kStatusDocumentError);
  // std::ios_base::failure itself derives from std::runtime_error, so telling the two apart
  // depends on checking for the more specific type.
  FailingBuffer<std::runtime_error> otherError("<Features>");
  std::istream otherStream(&otherError);
  EXPECT_EQ(InitFeatureManager(otherStream, "win", ""), kStatusFailure);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

TEST_F(EntryPointsTest, InitialisingTwiceKeepsTheFirstManager) {
  ASSERT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  IFeatureManager* first = GetFeatureManager();
  // Either source would give kStatusDocumentError if it were used. Success shows that an existing
  // manager wins before the new source or platform matters.
  EXPECT_EQ(InitFromText("<broken", "mac"), kStatusSuccess);
  EXPECT_EQ(InitFeatureManager(std::string("/nonexistent"), "mac", ""),
            kStatusSuccess);
  EXPECT_EQ(GetFeatureManager(), first);
  EXPECT_EQ(static_cast<FeatureManagerImpl*>(first)->Platform(), "win");
  EXPECT_TRUE(first->IsFeatureEnabled("RuntimeOnly"));
}

TEST_F(EntryPointsTest, ReinitialisingStartsAFreshManager) {
  ASSERT_EQ(InitFromText(kRuntimeDocument), kStatusSuccess);
  // Leaves state behind on purpose: a recorded query, and a Synced push that ends tracking and
  // stores an override. None of it may show in the next manager.
  GetFeatureManager()->IsFeatureEnabled("RuntimeOnly");
  ASSERT_EQ(SetOverrideFeatures({{"Pushed", true}}, Synced), kStatusSuccess);
  DeinitFeatureManager();
  EXPECT_FALSE(IsFeatureManagerInitialized());

  ASSERT_EQ(InitFromText(""), kStatusSuccess);
  auto* impl = static_cast<FeatureManagerImpl*>(GetFeatureManager());
  EXPECT_TRUE(impl->IsTrackingFeatureQueries());
  EXPECT_TRUE(GetOverridenFeatures().empty());
  EXPECT_FALSE(impl->IsFeatureEnabled("Pushed"));
  EXPECT_FALSE(IsZephraLocalReadComplete());
}

TEST_F(EntryPointsTest, FreshManagerState) {
  ASSERT_EQ(InitFromText(""), kStatusSuccess);
  auto* impl = static_cast<FeatureManagerImpl*>(GetFeatureManager());
  EXPECT_TRUE(impl->IsTrackingFeatureQueries());
  EXPECT_FALSE(impl->IsLocalReadComplete());
  EXPECT_TRUE(impl->OverrideFeatures().empty());
  // Compares whole sets, so a name added to or dropped from the exceptions fails here, while their
  // order does not matter.
  EXPECT_EQ(impl->OverrideExceptions(),
            (std::unordered_set<std::string>{
                "SetDefaultLoggingAsWarning", "DisableAsserts",
                "PreferenceFolderFullName", "HonourLanguageConfig",
                "EnableLoggingRotation", "EnableSAODecommission", "PIPInDebug",
                "PluginAsyncLoad"}));
}

TEST_F(EntryPointsTest, TheThirdArgumentChangesNothing) {
  std::set<std::string> withEmpty;
  std::set<std::string> withText;
  {
    std::istringstream stream(kRuntimeDocument);
    ASSERT_EQ(InitFeatureManager(stream, "win", ""), kStatusSuccess);
    GetFeatureManager()->GetAllFeatureNames(withEmpty);
    // Needed for a real comparison: otherwise the second call would keep this manager and the two
    // name sets would match trivially.
    DeinitFeatureManager();
  }
  {
    std::istringstream stream(kRuntimeDocument);
    ASSERT_EQ(InitFeatureManager(stream, "win", "anything at all"),
              kStatusSuccess);
    GetFeatureManager()->GetAllFeatureNames(withText);
  }
  EXPECT_EQ(withEmpty, withText);
}

}  // namespace
}  // namespace qv
