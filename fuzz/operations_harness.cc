// The input as a program of operations on the library: initialisation with
// one of a few small documents (or one taken from the input), feature and
// attribute queries of chosen names, feature and attribute pushes in chosen
// states, SetFeatureEnabled(), tear-down and initialisation again. After
// every step the stability model checks what the library answered. The
// managers read the small built-in document (small_builtin_document.h); the
// first one reads the shipped document when the input starts with
// kShippedBuiltinCode.
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "byte_reader.h"
#include "documents/builtin_document.h"
#include "harness_check.h"
#include "harnesses.h"
#include "manager/feature_manager_impl.h"
#include "manager/feature_resolution.h"
#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "small_builtin_document.h"
#include "stability_model.h"

namespace qv::fuzz {

namespace {

// Small documents over the names below: nesting, disabled ancestors,
// platform and build filters, properties, marks, a path defined twice and a
// built-in name made configurable.
const char* const kDocuments[] = {
    "",
    "<Features>"
    "<Feature name=\"A\" enabled=\"1\" configurableInRelease=\"1\">"
    "<Properties><Property name=\"p\" value=\"1\"/></Properties>"
    "<Features><Feature name=\"B\" enabled=\"internal\" "
    "configurableInRelease=\"1\"><Features><Feature name=\"C\" enabled=\"1\" "
    "configurableInRelease=\"1\"/></Features></Feature></Features></Feature>"
    "<Feature name=\"D\" enabled=\"0\" configurableInRelease=\"1\">"
    "<Features><Feature name=\"E\" enabled=\"1\" configurableInRelease=\"1\"/>"
    "</Features></Feature>"
    "<Feature name=\"P\" enabled=\"1\" platform=\"mac\" "
    "configurableInRelease=\"1\"/>"
    "<Feature name=\"DisableAsserts\" enabled=\"0\" "
    "configurableInRelease=\"1\"/>"
    "</Features>",
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<Features>\r\n"
    "\t<Feature name=\"A/B\" enabled=\"0\" configurableInRelease=\"0\"/>\r\n"
    "\t<Feature name=\"A\" enabled=\"publicbeta\"><Features>"
    "<Feature name=\"B\" enabled=\"1\"><Properties>"
    "<Property name=\"q\" value=\"2.5\"/></Properties></Feature>"
    "</Features></Feature>\r\n"
    "\t<Feature name=\"X\" enabled=\"release\" config=\"release\" "
    "configurableInRelease=\"1\"/>\r\n"
    "\t<Feature name=\"AsyncPlacedFiles\" enabled=\"0\"/>\r\n"
    "\t<Feature name=\"AllowSplashScreen\" enabled=\"0\" "
    "configurableInRelease=\"1\"/>\r\n"
    "</Features>\r\n",
};

const char* const kPlatforms[] = {"win", "mac", "", "winmac", "linux64"};

// Document names, their odd spellings, exempt and ordinary built-in names,
// and names no source knows.
const char* const kNames[] = {"",
                              "A",
                              "A/B",
                              "A/B/C",
                              "/A/B",
                              "A//B",
                              "A/B/",
                              "D",
                              "D/E",
                              "P",
                              "X",
                              "a",
                              "/",
                              "DisableAsserts",
                              "PIPInDebug",
                              "Z",
                              "AllowSplashScreen",
                              "AsyncPlacedFiles",
                              "AutoSaveInterval",
                              "ReviewMode/MarkupTools",
                              "ZoomAnimationEasing"};

const char* const kValues[] = {"1",   "-7", " 42",  "2.5", "1e999",
                               "abc", "",   "0x1A", "nan", "99999999999"};

// Initialisation builds a whole manager, by far the dearest step, so only
// two byte values ask for it or for a tear-down; not 0x00 or 0xFF, which
// libFuzzer's mutations favour.
constexpr std::uint8_t kInitCode = 0xA5;
constexpr std::uint8_t kDeinitCode = 0xA6;
// As the first byte: the first manager reads the shipped built-in document.
constexpr std::uint8_t kShippedBuiltinCode = 0xA7;

const std::string kDefaultText = "default";
constexpr int kDefaultInt = -12345;
constexpr double kDefaultDouble = 0.5;

template <std::size_t N>
const char* Pick(ByteReader& in, const char* const (&table)[N]) {
  return table[in.Choice(N)];
}

class Program {
 public:
  explicit Program(ByteReader& in) : in_(in) {}

  void Run() {
    DeinitFeatureManager();
    // The shipped document for the first initialisation at most: it costs
    // thirty small ones, and the programs libFuzzer grows from a seed keep
    // its first byte.
    std::optional<detail::ScopedBuiltinDocument> smallBuiltin;
    if (!in_.Consume(kShippedBuiltinCode)) {
      smallBuiltin.emplace(std::string(SmallBuiltinDocument()));
    }
    Init();
    if (!smallBuiltin)
      smallBuiltin.emplace(std::string(SmallBuiltinDocument()));
    while (!in_.empty()) Step();
    DeinitFeatureManager();
  }

 private:
  // A listed name, or up to 15 bytes taken from the input.
  std::string Name() {
    const std::uint8_t choice = in_.Byte();
    if (choice >= 0xF0) return in_.Bytes(choice & 0x0F);
    return kNames[choice % std::size(kNames)];
  }

  // The three named states and one value outside them.
  QVFMZephraSyncState State() {
    return static_cast<QVFMZephraSyncState>(in_.Choice(4));
  }

  static const FeatureOverrides& Overrides() { return GetOverridenFeatures(); }

  // Handles of the listed names, made before the first manager and kept
  // across every tear-down and initialisation of the run.
  static const Feature* Handle(const std::string& name) {
    static const std::vector<Feature> handles = [] {
      std::vector<Feature> made;
      for (const char* listed : kNames) made.emplace_back(listed);
      return made;
    }();
    for (const Feature& handle : handles) {
      if (handle.name() == name) return &handle;
    }
    return nullptr;
  }

  // The entry points of qv/feature.h, a handle and the map searches of
  // ResolveFeature() give the answer the interface gave (the table is
  // checked against the resolution it replaces).
  static void CheckAgreement(IFeatureManager& manager, const std::string& name,
                             bool enabled,
                             QVFeatureEnableStage::LifeCycleStage stage) {
    QVFM_FUZZ_CHECK(IsFeatureEnabled(std::string_view(name)) == enabled);
    const Feature fresh(name);
    QVFM_FUZZ_CHECK(fresh.IsEnabled() == enabled);
    QVFM_FUZZ_CHECK(fresh.GetStage() == stage);
    if (const Feature* kept = Handle(name)) {
      QVFM_FUZZ_CHECK(kept->IsEnabled() == enabled);
      QVFM_FUZZ_CHECK(kept->GetStage() == stage);
    }
    auto& impl = static_cast<FeatureManagerImpl&>(manager);
    detail::NoResolutionObserver observer;
    QVFM_FUZZ_CHECK(detail::ResolveFeatureStage(impl, name, observer) == stage);
    QVFM_FUZZ_CHECK(detail::ResolveFeature(impl, name, observer) == enabled);
    CheckDetail(impl, name, fresh.GetDetail(), enabled, stage);
  }

  // The detail the table (or the recorded answers) gives is the one the
  // map searches decide.
  static void CheckDetail(FeatureManagerImpl& impl, const std::string& name,
                          const FeatureDetail& given, bool enabled,
                          QVFeatureEnableStage::LifeCycleStage stage) {
    QVFM_FUZZ_CHECK(given.enabled == enabled && given.stage == stage);
    detail::NoResolutionObserver observer;
    const detail::Decision decision =
        detail::ResolveDecision(impl, name, observer);
    FeatureReason reason = FeatureReason::kOverride;
    std::string_view decidedBy = name;
    if (name.empty()) {
      reason = FeatureReason::kEmptyName;
      decidedBy = {};
    } else if (decision.source != detail::FeatureSource::kOverride) {
      reason = detail::DocumentReason(decision,
                                      impl.RuntimeFeatures().count(name) != 0);
      decidedBy = detail::DocumentDecidedBy(decision, name);
    }
    QVFM_FUZZ_CHECK(given.reason == reason);
    QVFM_FUZZ_CHECK(given.decidedBy == decidedBy);
  }

  void Init() {
    DeinitFeatureManager();
    model_.Reset();
    const std::size_t choice = in_.Choice(std::size(kDocuments) + 1);
    const bool literal = choice == std::size(kDocuments);
    const std::string document =
        literal ? in_.Bytes(std::size_t{in_.Byte()} * 4) : kDocuments[choice];
    std::istringstream stream(document);
    const int status = InitFeatureManager(stream, Pick(in_, kPlatforms), "");
    QVFM_FUZZ_CHECK(status == kStatusSuccess ||
                    (literal && (status == kStatusDocumentError ||
                                 status == kStatusFailure)));
    QVFM_FUZZ_CHECK(IsFeatureManagerInitialized() ==
                    (status == kStatusSuccess));
  }

  // One operation: initialisation or tear-down for their two codes, else a
  // push or a query.
  void Step() {
    const std::uint8_t code = in_.Byte();
    if (code == kInitCode) return Init();
    if (code == kDeinitCode) return DeinitFeatureManager();
    const std::size_t op = code % 11;
    if (op == 0) return PushFeatures();
    if (op == 1) return PushAttributes();
    IFeatureManager* manager = GetFeatureManager();
    if (manager == nullptr) {
      QVFM_FUZZ_CHECK(!IsZephraLocalReadComplete());
      QVFM_FUZZ_CHECK(GetOverridenFeatures().empty());
      return;
    }
    if (op == 10) {
      InitAgain(*manager);
    } else {
      Query(*manager, op);
    }
    model_.CheckState(IsZephraLocalReadComplete(), Overrides());
  }

  void Query(IFeatureManager& manager, std::size_t op) {
    switch (op) {
      case 2: {
        const std::string name = Name();
        const bool enabled = manager.IsFeatureEnabled(name);
        model_.OnEnabled(name, enabled, Overrides());
        CheckAgreement(manager, name, enabled, manager.GetFeatureStage(name));
        break;
      }
      case 3: {
        const std::string name = Name();
        model_.OnStage(name, manager.GetFeatureStage(name), Overrides());
        break;
      }
      case 4: {
        const std::string name = Name();
        std::vector<FeatureProperty> properties = {{"stale", "entry"}};
        manager.GetFeatureProperties(name, properties);
        model_.OnProperties(name, properties, Overrides());
        break;
      }
      case 5: {
        std::set<std::string> names = {"kept by the caller"};
        manager.GetAllFeatureNames(names);
        QVFM_FUZZ_CHECK(names.count("kept by the caller") != 0);
        names.erase("kept by the caller");
        model_.OnAllNames(names, Overrides());
        break;
      }
      case 6: {
        const std::string name = Name();
        model_.OnAttributeText(name,
                               manager.GetFeatureAttribute(name, kDefaultText),
                               kDefaultText);
        break;
      }
      case 7: {
        const std::string name = Name();
        model_.OnAttributeInt(name,
                              manager.GetFeatureAttributeInt(name, kDefaultInt),
                              kDefaultInt);
        break;
      }
      case 8: {
        const std::string name = Name();
        model_.OnAttributeDouble(
            name, manager.GetFeatureAttributeDouble(name, kDefaultDouble),
            kDefaultDouble);
        break;
      }
      case 9: {
        const std::string name = Name();
        manager.SetFeatureEnabled(name, in_.Bool());
        model_.OnSetFeatureEnabled();
        break;
      }
      default:
        break;
    }
  }

  // While a manager exists initialisation reads nothing and keeps it.
  static void InitAgain(IFeatureManager& manager) {
    std::istringstream malformed("<Features");
    QVFM_FUZZ_CHECK(InitFeatureManager(malformed, "mac", "") == kStatusSuccess);
    QVFM_FUZZ_CHECK(InitFeatureManager("/nonexistent/features.xml", "", "") ==
                    kStatusSuccess);
    QVFM_FUZZ_CHECK(GetFeatureManager() == &manager);
  }

  void PushFeatures() {
    FeatureOverrides pushed;
    for (std::size_t n = in_.Choice(6); n > 0; --n) pushed[Name()] = in_.Bool();
    const QVFMZephraSyncState state = State();
    FeatureOverrides argument = pushed;
    if (GetFeatureManager() == nullptr) {
      QVFM_FUZZ_CHECK(SetOverrideFeatures(std::move(argument), state) ==
                      kStatusSuccess);
      return;
    }
    const FeatureOverrides before = Overrides();
    const int expected = model_.ExpectedFeaturePushStatus(state);
    QVFM_FUZZ_CHECK(SetOverrideFeatures(std::move(argument), state) ==
                    expected);
    // NOLINTNEXTLINE(bugprone-use-after-move): the model checks what is left
    model_.OnFeaturePush(pushed, argument, state, before, Overrides());
    model_.CheckState(IsZephraLocalReadComplete(), Overrides());
  }

  void PushAttributes() {
    AttributeOverrides pushed;
    for (std::size_t n = in_.Choice(6); n > 0; --n) {
      pushed[Name()] = Pick(in_, kValues);
    }
    const QVFMZephraSyncState state = State();
    AttributeOverrides argument = pushed;
    QVFM_FUZZ_CHECK(SetOverrideAttributes(std::move(argument), state) ==
                    kStatusSuccess);
    if (GetFeatureManager() != nullptr) {
      // NOLINTNEXTLINE(bugprone-use-after-move): the model checks what is left
      model_.OnAttributePush(pushed, argument, state);
    }
  }

  ByteReader& in_;
  StabilityModel model_;
};

}  // namespace

void RunOperationsInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  Program(in).Run();
}

}  // namespace qv::fuzz
