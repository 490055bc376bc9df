// State and construction of the feature manager.
#include "manager/feature_manager_impl.h"

#include <iterator>
#include <utility>

#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"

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

// An empty, exhausted or failed stream gives end-of-file at a peek(): no
// runtime document then.
FeatureDocument ReadRuntimeDocument(std::istream& stream,
                                    const std::string& platform) {
  if (stream.peek() == std::istream::traits_type::eof()) return {};
  return detail::ReadFeatureDocument(stream, platform);
}

FeatureDocument ReadRuntimeDocumentFile(const std::string& path,
                                        const std::string& platform) {
  if (path.empty()) return {};
  return detail::ReadFeatureDocumentFile(path, platform);
}

}  // namespace

FeatureManagerImpl::FeatureManagerImpl(FeatureDocument runtime,
                                       FeatureDocument builtin,
                                       std::string platform)
    : m_runtimeFeatures(std::move(runtime.stages)),
      m_builtinFeatures(std::move(builtin.stages)),
      m_configurableInRelease(std::move(runtime.configurableInRelease)),
      m_featureProperties(std::move(runtime.properties)),
      m_platform(std::move(platform)),
      m_overrideExceptions(OverrideExceptionNames()) {
  m_configurableInRelease.merge(builtin.configurableInRelease);
  for (auto& [path, list] : builtin.properties) {
    std::vector<FeatureProperty>& merged = m_featureProperties[path];
    merged.insert(merged.end(), std::make_move_iterator(list.begin()),
                  std::make_move_iterator(list.end()));
  }
  BuildAnswerTable();
}

FeatureManagerImpl::FeatureManagerImpl(FeatureDocument runtime,
                                       const std::string& platform)
    : FeatureManagerImpl(std::move(runtime),
                         detail::LoadCompileTimeFeatureFlags(platform),
                         platform) {}

FeatureManagerImpl::FeatureManagerImpl(std::istream& runtimeDocument,
                                       const std::string& platform,
                                       const std::string& /*unused*/)
    : FeatureManagerImpl(ReadRuntimeDocument(runtimeDocument, platform),
                         platform) {}

FeatureManagerImpl::FeatureManagerImpl(const std::string& path,
                                       const std::string& platform,
                                       const std::string& /*unused*/)
    : FeatureManagerImpl(ReadRuntimeDocumentFile(path, platform), platform) {
  m_featureFilePath = path;
}

FeatureManagerImpl::~FeatureManagerImpl() {
  if (m_firstQueryWatch.destroyed != nullptr) {
    m_firstQueryWatch.destroyed(m_firstQueryWatch.context);
  }
}

}  // namespace qv
