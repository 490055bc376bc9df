// The C interface's changes to the answers (SetFeatureEnabled and the
// override pushes) and the override state.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "api/c_name.h"
#include "api/global_manager.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

namespace {

// NULL stands only for an empty string.
bool IsValidBytes(const char* data, size_t length) {
  // A NULL pointer with a length is refused here, although CBytes() would read it as empty: for a
  // change, that would silently store a value under the empty name.
  return data != nullptr || length == 0;
}

// Checks the whole array before a map is built, so a bad entry late in the push also keeps the
// good ones before it from being applied. NULL with count 0 is a valid empty push, which can still
// end the tracking.
bool IsValidPush(const qvfm_feature_override* overrides, size_t count) {
  if (overrides == nullptr) return count == 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsValidBytes(overrides[i].name, overrides[i].name_length)) {
      return false;
    }
  }
  return true;
}

bool IsValidPush(const qvfm_attribute_override* overrides, size_t count) {
  if (overrides == nullptr) return count == 0;
  for (size_t i = 0; i < count; ++i) {
    // Either string can spoil the entry: a valid name with a NULL value of length 3 is refused.
    if (!IsValidBytes(overrides[i].name, overrides[i].name_length) ||
        !IsValidBytes(overrides[i].value, overrides[i].value_length)) {
      return false;
    }
  }
  return true;
}

// The pushed maps; a later entry for the same name replaces an earlier one.
std::map<std::string, bool> FeatureMap(const qvfm_feature_override* overrides,
                                       size_t count) {
  std::map<std::string, bool> map;
  for (size_t i = 0; i < count; ++i) {
    const qvfm_feature_override& entry = overrides[i];
    // insert() would keep the first entry instead. With {"F", 1} followed by {"F", 0} the map ends
    // as F = false. The length-based copy keeps NUL bytes inside the name.
    map.insert_or_assign(
        std::string(qv::detail::CBytes(entry.name, entry.name_length)),
        entry.enabled != 0);
  }
  return map;
}

std::map<std::string, std::string> AttributeMap(
    const qvfm_attribute_override* overrides, size_t count) {
  std::map<std::string, std::string> map;
  for (size_t i = 0; i < count; ++i) {
    const qvfm_attribute_override& entry = overrides[i];
    // Name and value are copied, so the caller's buffers are needed only until the push returns.
    map.insert_or_assign(
        std::string(qv::detail::CBytes(entry.name, entry.name_length)),
        std::string(qv::detail::CBytes(entry.value, entry.value_length)));
  }
  return map;
}

}  // namespace

extern "C" {

int qvfm_set_feature_enabled(const char* name, size_t name_length,
                             int enabled) {
  // Checked before the manager is looked up, so bad arguments fail whether or not one exists.
  if (!IsValidBytes(name, name_length)) return QVFM_STATUS_FAILURE;
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return QVFM_STATUS_SUCCESS;
  try {
    manager->EnableFeature(qv::detail::CBytes(name, name_length), enabled != 0);
    return QVFM_STATUS_SUCCESS;
  } catch (...) {
    // No C++ exception may leave through the C interface, so failures become a status here and in
    // the other functions.
    return QVFM_STATUS_FAILURE;
  }
}

int qvfm_set_override_features(const qvfm_feature_override* overrides,
                               size_t count, int sync_state) {
  if (!IsValidPush(overrides, count)) return QVFM_STATUS_FAILURE;
  // Spares building the map when there is nobody to receive it.
  if (!qv::IsFeatureManagerInitialized()) return QVFM_STATUS_SUCCESS;
  try {
    return qv::SetOverrideFeatures(
        FeatureMap(overrides, count),
        static_cast<qv::QVFMZephraSyncState>(sync_state));
  } catch (...) {  // the map could not be built: nothing was pushed
    return QVFM_STATUS_FAILURE;
  }
}

int qvfm_set_override_attributes(const qvfm_attribute_override* overrides,
                                 size_t count, int sync_state) {
  if (!IsValidPush(overrides, count)) return QVFM_STATUS_FAILURE;
  if (!qv::IsFeatureManagerInitialized()) return QVFM_STATUS_SUCCESS;
  try {
    // Returns the manager's own status, which can be a failure even though the entries were
    // applied, as when a name was already answered differently.
    return qv::SetOverrideAttributes(
        AttributeMap(overrides, count),
        static_cast<qv::QVFMZephraSyncState>(sync_state));
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
}

int qvfm_get_overridden_features(qvfm_override_visitor visit, void* context) {
  if (visit == nullptr) return QVFM_STATUS_FAILURE;
  // Declared outside the try block because the walk below needs the copy after the live map may
  // have changed.
  std::vector<std::pair<std::string, bool>> entries;
  try {
    const std::map<std::string, bool>& live = qv::GetOverridenFeatures();
    entries.assign(live.begin(), live.end());
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
  // Visited from the copy: a visitor that pushes cannot disturb the walk.
  for (const auto& [feature, enabled] : entries) {
    visit(context, feature.data(), feature.size(), enabled ? 1 : 0);
  }
  return QVFM_STATUS_SUCCESS;
}

int qvfm_is_local_read_complete(void) {
  return qv::IsZephraLocalReadComplete() ? 1 : 0;
}

}  // extern "C"
