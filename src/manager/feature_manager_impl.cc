// State and construction of the feature manager.
#include "manager/feature_manager_impl.h"

namespace qv {

namespace {

// Features whose queries before a LocalRead push do not make it fail.
std::unordered_set<std::string> OverrideExceptionNames() {
  return {
      "SetDefaultLoggingAsWarning",
      "DisableAsserts",
      "PreferenceFolderFullName",
      "HonourLanguageConfig",
      "EnableLoggingRotation",
      "EnableSAODecommission",
      "PIPInDebug",
      "PluginAsyncLoad",
  };
}

}  // namespace

FeatureManagerImpl::FeatureManagerImpl(std::istream& runtimeDocument,
                                       const std::string& platform,
                                       const std::string& /*unused*/)
    : m_platform(platform), m_overrideExceptions(OverrideExceptionNames()) {
  // peek() returns end-of-file for an empty, exhausted or failed stream: no
  // runtime document then.
  if (runtimeDocument.peek() != std::istream::traits_type::eof()) {
    ReadFeatureDocument(runtimeDocument, m_runtimeFeatures);
  }
  LoadCompileTimeFeatureFlags();
}

FeatureManagerImpl::FeatureManagerImpl(const std::string& path,
                                       const std::string& platform,
                                       const std::string& /*unused*/)
    : m_featureFilePath(path),
      m_platform(platform),
      m_overrideExceptions(OverrideExceptionNames()) {
  if (!m_featureFilePath.empty()) {
    ReadFeatureDocumentFile(m_featureFilePath, m_runtimeFeatures);
  }
  LoadCompileTimeFeatureFlags();
}

FeatureManagerImpl::~FeatureManagerImpl() = default;

}  // namespace qv
