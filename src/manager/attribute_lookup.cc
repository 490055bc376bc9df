// The attribute lookups: remote attribute overrides with the caller's
// defaults.
#include <exception>
#include <mutex>

#include "manager/feature_manager_impl.h"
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
  if (m_trackAttributeQueries &&
      m_queriedAttributes.find(name) == m_queriedAttributes.end()) {
    m_queriedAttributes.insert(name);
  }
  const auto it = m_overrideAttributes.find(name);
  return convert(it == m_overrideAttributes.end() ? nullptr : &it->second);
}

std::string FeatureManagerImpl::GetFeatureAttribute(
    const std::string& name, const std::string& defaultValue) {
  if (name.empty()) return defaultValue;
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
  return LookupAttribute(name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    return detail::ParseDoublePrefix(*text).value_or(defaultValue);
  });
}

int FeatureManagerImpl::GetFeatureAttributeInt(const std::string& name,
                                               int defaultValue) {
  if (name.empty()) return defaultValue;
  return LookupAttribute(name, [&](const std::string* text) {
    if (text == nullptr) return defaultValue;
    return detail::ParseIntPrefix(*text).value_or(defaultValue);
  });
}

}  // namespace qv
