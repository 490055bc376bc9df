// The attribute lookups: remote attribute overrides with the caller's
// defaults.
#include <exception>
#include <mutex>
#include <new>

#include "manager/feature_manager_impl.h"
#include "manager/name_hash.h"
#include "manager/number_text.h"

namespace qv {

// Records the name while tracking is on and calls convert(text) with the
// stored text, or with null when there is none, all under m_attributeLock:
// the value handed out and the record that keeps it stable belong together.
template <class Convert>
auto FeatureManagerImpl::LookupAttribute(const std::string& name,
                                         Convert&& convert)
    -> decltype(convert(static_cast<const std::string*>(nullptr))) {
  const std::lock_guard<std::mutex> lock(m_attributeLock);
  if (m_trackAttributeQueries.load(std::memory_order_relaxed) &&
      m_queriedAttributes.find(name) == m_queriedAttributes.end()) {
    m_queriedAttributes.insert(name);
  }
  const auto it = m_overrideAttributes.find(name);
  return convert(it == m_overrideAttributes.end() ? nullptr : &it->second);
}

void FeatureManagerImpl::FreezeAttributeTable() noexcept {
  try {
    m_frozenAttributes.Publish(
        detail::AttributeTable::Build(m_overrideAttributes));
  } catch (const std::bad_alloc&) {
    // No table: the lookups keep taking the lock.
  }
}

// Once attribute tracking has ended the override map is final and the
// frozen table answers without the lock; null until then.
const detail::AttributeEntry* FeatureManagerImpl::FindFrozenAttribute(
    const std::string& name, bool& frozen) const {
  const detail::AttributeTable* table = m_frozenAttributes.Table();
  frozen = table != nullptr;
  return frozen ? table->Find(name, detail::HashName(name)) : nullptr;
}

std::string FeatureManagerImpl::GetFeatureAttribute(
    const std::string& name, const std::string& defaultValue) {
  if (name.empty()) return defaultValue;
  bool frozen = false;
  if (const detail::AttributeEntry* entry = FindFrozenAttribute(name, frozen)) {
    try {
      return *entry->text;
    } catch (const std::exception&) {
      return defaultValue;  // a copy that failed falls back to the default
    }
  }
  if (frozen) return defaultValue;
  return LookupAttribute(name, [&](const std::string* text) -> std::string {
    if (text == nullptr) return defaultValue;
    try {
      return *text;
    } catch (const std::exception&) {
      return defaultValue;  // a copy that failed falls back to the default
    }
  });
}

double FeatureManagerImpl::GetFeatureAttributeDouble(const std::string& name,
                                                     double defaultValue) {
  if (name.empty()) return defaultValue;
  bool frozen = false;
  if (const detail::AttributeEntry* entry = FindFrozenAttribute(name, frozen)) {
    return entry->Double().value_or(defaultValue);
  }
  if (frozen) return defaultValue;
  return LookupAttribute(name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    return detail::ParseDoublePrefix(*text).value_or(defaultValue);
  });
}

int FeatureManagerImpl::GetFeatureAttributeInt(const std::string& name,
                                               int defaultValue) {
  if (name.empty()) return defaultValue;
  bool frozen = false;
  if (const detail::AttributeEntry* entry = FindFrozenAttribute(name, frozen)) {
    return entry->Int().value_or(defaultValue);
  }
  if (frozen) return defaultValue;
  return LookupAttribute(name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    return detail::ParseIntPrefix(*text).value_or(defaultValue);
  });
}

}  // namespace qv
