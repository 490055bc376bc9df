// The C interface's attribute lookups.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "api/c_name.h"
#include "api/global_manager.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace {

// Copies as much of `text` as fits into out[0, size) with a NUL after it and
// returns the whole length, as snprintf does.
size_t CopyTruncated(std::string_view text, char* out, size_t size) {
  if (out != nullptr && size != 0) {
    const size_t copied = std::min(text.size(), size - 1);
    std::memcpy(out, text.data(), copied);
    out[copied] = '\0';
  }
  return text.size();
}

}  // namespace

extern "C" {

int qvfm_get_attribute_int(const char* name, size_t name_length,
                           int default_value) {
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return default_value;
  try {
    return manager->AttributeInt(qv::detail::CBytes(name, name_length),
                                 default_value);
  } catch (...) {
    return default_value;
  }
}

double qvfm_get_attribute_double(const char* name, size_t name_length,
                                 double default_value) {
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return default_value;
  try {
    return manager->AttributeDouble(qv::detail::CBytes(name, name_length),
                                    default_value);
  } catch (...) {
    return default_value;
  }
}

size_t qvfm_get_attribute(const char* name, size_t name_length,
                          const char* default_value, char* out,
                          size_t out_size) {
  const std::string_view fallback = qv::detail::CText(default_value);
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return CopyTruncated(fallback, out, out_size);
  try {
    const std::string text =
        manager->AttributeText(qv::detail::CBytes(name, name_length), fallback);
    return CopyTruncated(text, out, out_size);
  } catch (...) {  // the default is copied from the caller's own bytes
    return CopyTruncated(fallback, out, out_size);
  }
}

}  // extern "C"
