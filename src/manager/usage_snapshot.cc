// The usage ledger's snapshot: the marks of the answer table and the
// ledger's own names, read under the ledger's lock, with the answer each
// name gives now.
#include <algorithm>
#include <mutex>
#include <set>
#include <string>

#include "manager/feature_manager_impl.h"
#include "manager/name_hash.h"

namespace qv {

namespace {

FeatureUsage::Queried QueriedOf(std::string_view name,
                                const FeatureDetailData& detail) {
  FeatureUsage::Queried queried;
  queried.name.assign(name);
  queried.enabled = detail.enabled != 0;
  queried.stage =
      static_cast<QVFeatureEnableStage::LifeCycleStage>(detail.stage);
  queried.reason = static_cast<FeatureReason>(detail.reason);
  if (detail.decidedBy != nullptr) {
    queried.decidedBy.assign(detail.decidedBy,
                             static_cast<std::size_t>(detail.decidedByLength));
  }
  return queried;
}

}  // namespace

bool FeatureManagerImpl::IsDocumented(std::string_view name) const {
  return m_runtimeFeatures.find(name) != m_runtimeFeatures.end() ||
         m_builtinFeatures.find(name) != m_builtinFeatures.end();
}

void FeatureManagerImpl::UsageOfTable(const detail::FeatureAnswerTable& table,
                                      FeatureUsage& usage) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    const detail::AnswerEntry& entry = table.at(i);
    // Relaxed: the ledger's lock orders the marks.
    if (entry.answered.load(std::memory_order_relaxed) == 0) {
      if (IsDocumented(entry.name)) usage.neverQueried.emplace_back(entry.name);
      continue;
    }
    // An answered name's verdict is known, except after tracking ended and
    // before the freeze: the maps answer it then, recording nothing
    // (tracking has ended).
    const detail::OverrideVerdict verdict =
        entry.verdict.load(std::memory_order_relaxed);
    usage.queried.push_back(
        QueriedOf(entry.name, verdict == detail::OverrideVerdict::kUnknown
                                  ? AnswerByMaps(std::string(entry.name)).detail
                                  : entry.Detail(verdict)));
  }
}

void FeatureManagerImpl::UsageOfMaps(FeatureUsage& usage) {
  // The documents' names, answered (marked in the table withdrawn, or noted
  // since) or not.
  const detail::FeatureAnswerTable* withdrawn = m_frozenAnswers.Withdrawn();
  std::set<std::string> names;
  for (const auto& item : m_builtinFeatures) names.insert(item.first);
  for (const auto& item : m_runtimeFeatures) names.insert(item.first);
  for (const std::string& name : names) {
    if (name.empty()) continue;
    const detail::AnswerEntry* old =
        withdrawn == nullptr ? nullptr
                             : withdrawn->Find(name, detail::HashName(name));
    const bool marked =
        old != nullptr && old->answered.load(std::memory_order_relaxed) != 0;
    if (marked || m_usage.KnowsElsewhere(name)) {
      usage.queried.push_back(QueriedOf(name, AnswerByMaps(name).detail));
    } else {
      usage.neverQueried.push_back(name);
    }
  }
}

FeatureUsage FeatureManagerImpl::Usage() {
  FeatureUsage usage;
  const std::lock_guard<std::mutex> lock(m_usage.Lock());
  const detail::FeatureAnswerTable* table = m_frozenAnswers.Table();
  if (table != nullptr) {
    UsageOfTable(*table, usage);
  } else {
    UsageOfMaps(usage);
  }
  // The names answered without a table entry and not listed above: those
  // only an override defines, while tracking is on, and those the map path
  // answered. They were recorded, or tracking has ended: asking the maps
  // records nothing new.
  for (const std::string& name : m_usage.AnsweredElsewhere()) {
    const bool listed =
        table != nullptr ? table->Find(name, detail::HashName(name)) != nullptr
                         : IsDocumented(name);
    if (listed) continue;
    usage.queried.push_back(QueriedOf(name, AnswerByMaps(name).detail));
  }
  m_usage.ForEachKeptUnknown([&](std::string_view name, std::uint32_t hash) {
    // SetFeatureEnabled() may have defined it since.
    const bool nowDefined = table != nullptr
                                ? table->Find(name, hash) != nullptr
                                : IsDocumented(name);
    if (!nowDefined) usage.unknown.emplace_back(name);
  });
  usage.unknownDropped = m_usage.DroppedUnknown();
  std::sort(usage.queried.begin(), usage.queried.end(),
            [](const FeatureUsage::Queried& a, const FeatureUsage::Queried& b) {
              return a.name < b.name;
            });
  std::sort(usage.unknown.begin(), usage.unknown.end());
  std::sort(usage.neverQueried.begin(), usage.neverQueried.end());
  return usage;
}

}  // namespace qv
