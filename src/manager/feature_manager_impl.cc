// The feature manager's construction, and SetFeatureEnabled(), the one
// change of the document maps after it: both build or patch the frozen
// answer table (answer_table.h) to match the maps.
#include "manager/feature_manager_impl.h"

#include <iterator>
#include <mutex>
#include <utility>

#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"
#include "manager/answer_generation.h"
#include "manager/feature_path.h"
#include "manager/name_hash.h"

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
    : FeatureManagerImpl(ReadRuntimeDocumentFile(path, platform), platform) {}

FeatureManagerImpl::~FeatureManagerImpl() {
  if (m_firstQueryWatch.destroyed != nullptr) {
    m_firstQueryWatch.destroyed(m_firstQueryWatch.context);
  }
}

// Memory exhaustion here fails the construction, as it does anywhere else
// in it: InitFeatureManager() then reports kStatusFailure.
void FeatureManagerImpl::BuildAnswerTable() {
  m_frozenAnswers.Publish(detail::FeatureAnswerTable::Build(DocumentMaps()));
}

void FeatureManagerImpl::SetFeatureEnabled(const std::string& name,
                                           bool enabled) {
  EnableFeature(name, enabled);
}

void FeatureManagerImpl::EnableFeature(std::string_view name, bool enabled) {
  // Handles drop their cached answers, also when a write below fails, and
  // the answer table follows the runtime map (or is withdrawn).
  struct Refresh {
    FeatureManagerImpl& manager;
    std::string_view name;
    bool enabled;
    std::vector<std::string> flipped;
    bool written = false;
    ~Refresh() {
      if (written) {
        manager.PatchAnswerTable(name, enabled, flipped);
      } else {
        manager.m_frozenAnswers.Withdraw();
      }
      // A table withdrawn now or earlier is built again.
      manager.UpdateAnswerTable();
      detail::AdvanceAnswerGeneration();
    }
  } refresh{*this, name, enabled, {}};
  // The written paths whose entry will block the names below them where it
  // did not, or the other way round: only below those can answers change.
  // An absent path blocks nothing, as an enabled one.
  const auto blocks = [this](std::string_view path) {
    const auto it = m_runtimeFeatures.find(path);
    return it != m_runtimeFeatures.end() && !it->second;
  };
  if (blocks(name) == enabled) refresh.flipped.emplace_back(name);
  if (enabled) {
    detail::ForEachAncestorPath(name, [&](std::string_view ancestor) {
      if (blocks(ancestor)) refresh.flipped.emplace_back(ancestor);
      return true;
    });
  }
  const QVFeatureEnableStage stage(enabled);
  const auto written = m_runtimeFeatures.find(name);
  if (written != m_runtimeFeatures.end()) {
    written->second = stage;
  } else {
    m_runtimeFeatures.emplace(std::string(name), stage);
  }
  if (!enabled) {
    refresh.written = true;
    return;
  }
  // Enabling lifts every block an ancestor would put on the name.
  detail::ForEachAncestorPath(name, [this](std::string_view ancestor) {
    const auto it = m_runtimeFeatures.find(ancestor);
    if (it != m_runtimeFeatures.end()) {
      it->second = QVFeatureEnableStage(true);
    } else {
      m_runtimeFeatures.emplace(std::string(ancestor),
                                QVFeatureEnableStage(true));
    }
    return true;
  });
  refresh.written = true;
}

void FeatureManagerImpl::PatchAnswerTable(
    std::string_view name, bool enabled,
    const std::vector<std::string>& flippedPaths) noexcept {
  detail::FeatureAnswerTable* table = m_frozenAnswers.TableForWriter();
  if (table == nullptr) return;
  try {
    std::vector<std::string_view> changed;
    const auto written = m_runtimeFeatures.find(name);
    if (written != m_runtimeFeatures.end()) changed.push_back(written->first);
    if (enabled) {
      detail::ForEachAncestorPath(name, [&](std::string_view ancestor) {
        const auto it = m_runtimeFeatures.find(ancestor);
        if (it != m_runtimeFeatures.end()) changed.push_back(it->first);
        return true;
      });
    }
    // As views of the map's keys, which stay in place.
    std::vector<std::string_view> flipped;
    flipped.reserve(flippedPaths.size());
    for (const std::string& path : flippedPaths) {
      flipped.push_back(m_runtimeFeatures.find(path)->first);
    }
    const bool isFinal = table->IsFinal();
    std::unique_ptr<detail::FeatureAnswerTable> grown =
        table->Patch(changed, flipped, DocumentMaps(),
                     isFinal ? &m_overrideFeatures : nullptr,
                     isFinal ? nullptr : &m_frozenAnswers.Recorded());
    if (grown != nullptr) m_frozenAnswers.Replace(std::move(grown));
    // A name new to the table may have been answered as unknown, or by
    // the map path: its entry takes the mark. Nothing else runs meanwhile.
    const detail::FeatureAnswerTable& patched =
        *m_frozenAnswers.TableForWriter();
    const std::lock_guard<std::mutex> ledger(m_usage.Lock());
    for (const std::string_view path : changed) {
      if (const detail::AnswerEntry* entry =
              patched.Find(path, detail::HashName(path))) {
        CarryAnswerMark(nullptr, *entry);
      }
    }
  } catch (const std::bad_alloc&) {
    m_frozenAnswers.Withdraw();  // half patched: the maps answer from now on
  }
}

}  // namespace qv
