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
// The override map is keyed by std::string without a transparent
// comparison, so it is searched with the recorded copy of the name; only
// when tracking has ended and memory ran out building the frozen table is
// a copy made for the search.
template <class Convert>
auto FeatureManagerImpl::LookupAttribute(std::string_view name,
                                         Convert&& convert)
    -> decltype(convert(static_cast<const std::string*>(nullptr))) {
  const std::lock_guard<std::mutex> lock(m_attributeLock);
  if (!m_trackAttributeQueries.load(std::memory_order_relaxed)) {
    bool frozen = false;
    if (const detail::AttributeEntry* entry =
            FindFrozenAttribute(name, frozen)) {
      return convert(entry->text);
    }
    if (frozen) return convert(nullptr);
    const auto it = m_overrideAttributes.find(std::string(name));
    return convert(it == m_overrideAttributes.end() ? nullptr : &it->second);
  }
  auto recorded = m_queriedAttributes.find(name);
  if (recorded == m_queriedAttributes.end()) {
    recorded = m_queriedAttributes.emplace(name).first;
  }
  const auto it = m_overrideAttributes.find(*recorded);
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
    std::string_view name, bool& frozen) const {
  const detail::AttributeTable* table = m_frozenAttributes.Table();
  frozen = table != nullptr;
  return frozen ? table->Find(name, detail::HashName(name)) : nullptr;
}

std::string FeatureManagerImpl::AttributeText(std::string_view name,
                                              std::string_view defaultValue) {
  if (name.empty()) return std::string(defaultValue);
  bool frozen = false;
  if (const detail::AttributeEntry* entry = FindFrozenAttribute(name, frozen)) {
    try {
      return *entry->text;
    } catch (const std::exception&) {
      return std::string(defaultValue);  // a failed copy gives the default
    }
  }
  if (frozen) return std::string(defaultValue);
  return LookupAttribute(name, [&](const std::string* text) -> std::string {
    if (text == nullptr) return std::string(defaultValue);
    try {
      return *text;
    } catch (const std::exception&) {
      return std::string(defaultValue);  // a failed copy gives the default
    }
  });
}

double FeatureManagerImpl::AttributeDouble(std::string_view name,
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

int FeatureManagerImpl::AttributeInt(std::string_view name, int defaultValue) {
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

std::string FeatureManagerImpl::GetFeatureAttribute(
    const std::string& name, const std::string& defaultValue) {
  return AttributeText(name, defaultValue);
}

double FeatureManagerImpl::GetFeatureAttributeDouble(const std::string& name,
                                                     double defaultValue) {
  return AttributeDouble(name, defaultValue);
}

int FeatureManagerImpl::GetFeatureAttributeInt(const std::string& name,
                                               int defaultValue) {
  return AttributeInt(name, defaultValue);
}

}  // namespace qv
