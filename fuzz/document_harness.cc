// Arbitrary bytes as a runtime document. Whatever the bytes, the depth guard
// agrees with the XML reader (depth_oracle.h), the library's reader gives
// what the property-tree reader gives, document or error
// (tree_document_reader.h), initialisation returns one of
// the three status codes, publishes a manager only on success, and a
// published manager answers every name it lists consistently. The managers
// read the small built-in document (small_builtin_document.h).
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "depth_oracle.h"
#include "documents/builtin_document.h"
#include "harness_check.h"
#include "harnesses.h"
#include "qv/feature_manager.h"
#include "small_builtin_document.h"
#include "support/tree_document_reader.h"

namespace qv::fuzz {

namespace {

bool IsStatusCode(int status) {
  return status == kStatusSuccess || status == kStatusDocumentError ||
         status == kStatusFailure;
}

bool IsStage(QVFeatureEnableStage::LifeCycleStage stage) {
  return stage >= QVFeatureEnableStage::Disabled &&
         stage <= QVFeatureEnableStage::Release;
}

// A disabled feature has stage Disabled and no properties; asking twice
// gives the same answer, since nothing is pushed in between.
void QueryName(IFeatureManager& manager, const std::string& name) {
  const bool enabled = manager.IsFeatureEnabled(name);
  const QVFeatureEnableStage::LifeCycleStage stage =
      manager.GetFeatureStage(name);
  std::vector<FeatureProperty> properties;
  manager.GetFeatureProperties(name, properties);
  QVFM_FUZZ_CHECK(IsStage(stage));
  QVFM_FUZZ_CHECK(enabled || stage == QVFeatureEnableStage::Disabled);
  QVFM_FUZZ_CHECK(enabled || properties.empty());
  QVFM_FUZZ_CHECK(manager.IsFeatureEnabled(name) == enabled);
}

void CheckAgainstTreeReader(const std::string& text) {
  const std::string difference = testing::CompareWithTreeReader(text, "win");
  if (!difference.empty()) {
    std::fprintf(stderr, "the readers differ: %s\n", difference.c_str());
  }
  QVFM_FUZZ_CHECK(difference.empty());
}

}  // namespace

void RunDocumentInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  CheckDepthGuard(text);
  CheckAgainstTreeReader(text);
  DeinitFeatureManager();
  const detail::ScopedBuiltinDocument builtin{
      std::string(SmallBuiltinDocument())};
  std::istringstream document(text);
  const int status = InitFeatureManager(document, "win", "");
  QVFM_FUZZ_CHECK(IsStatusCode(status));
  QVFM_FUZZ_CHECK(IsFeatureManagerInitialized() == (status == kStatusSuccess));
  QVFM_FUZZ_CHECK((GetFeatureManager() != nullptr) ==
                  (status == kStatusSuccess));
  if (status != kStatusSuccess) return;

  IFeatureManager& manager = *GetFeatureManager();
  std::set<std::string> names;
  manager.GetAllFeatureNames(names);
  // Every document name plus the built-in document's.
  QVFM_FUZZ_CHECK(!names.empty());
  for (const std::string& name : names) QueryName(manager, name);
  DeinitFeatureManager();
  QVFM_FUZZ_CHECK(!IsFeatureManagerInitialized());
}

}  // namespace qv::fuzz
