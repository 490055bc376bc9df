// The C interface's feature queries: answer, stage, properties, names.
#include <set>
#include <string>
#include <vector>

#include "api/c_name.h"
#include "api/global_manager.h"
#include "qv/feature.h"
#include "qv/feature_manager.h"
#include "qv/feature_manager_c.h"

extern "C" {

// The answer and stage queries take the name as a view: the manager's
// AnswerFeature() is what IsFeatureEnabled() and GetFeatureStage() run, and
// records the name the same way.
int qvfm_is_enabled(const char* name, size_t name_length) {
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return 0;
  try {
    return manager->AnswerFeature(qv::detail::CBytes(name, name_length)).enabled
               ? 1
               : 0;
  } catch (...) {  // the name could not be recorded
    return 0;
  }
}

int qvfm_get_stage(const char* name, size_t name_length) {
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return QVFM_STAGE_DISABLED;
  try {
    return static_cast<int>(
        manager->AnswerFeature(qv::detail::CBytes(name, name_length)).stage);
  } catch (...) {
    return QVFM_STAGE_DISABLED;
  }
}

int qvfm_get_detail(const char* name, size_t size, qvfm_detail* out) {
  if (out == nullptr || (name == nullptr && size != 0)) {
    return QVFM_STATUS_FAILURE;
  }
  qv::FeatureDetailData detail =
      qv::detail::DetailWithout(qv::FeatureReason::kNoManager);
  if (qv::FeatureManagerImpl* manager = qv::detail::g_featureManager) {
    try {
      manager->DetailFeature(qv::detail::CBytes(name, size), detail);
    } catch (...) {  // the name could not be recorded
      return QVFM_STATUS_FAILURE;
    }
  }
  out->enabled = detail.enabled;
  out->stage = detail.stage;
  out->reason = detail.reason;
  out->decided_by = detail.decidedByLength == 0 ? nullptr : detail.decidedBy;
  out->decided_by_size = static_cast<size_t>(detail.decidedByLength);
  return QVFM_STATUS_SUCCESS;
}

int qvfm_get_properties(const char* name, size_t name_length,
                        qvfm_property_visitor visit, void* context) {
  if (visit == nullptr) return QVFM_STATUS_FAILURE;
  qv::FeatureManagerImpl* manager = qv::detail::g_featureManager;
  if (manager == nullptr) return QVFM_STATUS_SUCCESS;
  std::vector<qv::FeatureProperty> properties;
  try {
    manager->FeaturePropertiesOf(qv::detail::CBytes(name, name_length),
                                 properties);
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
  // The visitor sees the copy, so it may call into the library.
  for (const qv::FeatureProperty& property : properties) {
    visit(context, property.first.data(), property.first.size(),
          property.second.data(), property.second.size());
  }
  return QVFM_STATUS_SUCCESS;
}

int qvfm_get_all_feature_names(qvfm_name_visitor visit, void* context) {
  if (visit == nullptr) return QVFM_STATUS_FAILURE;
  qv::IFeatureManager* manager = qv::GetFeatureManager();
  if (manager == nullptr) return QVFM_STATUS_SUCCESS;
  std::set<std::string> names;
  try {
    manager->GetAllFeatureNames(names);
  } catch (...) {
    return QVFM_STATUS_FAILURE;
  }
  for (const std::string& feature : names) {
    visit(context, feature.data(), feature.size());
  }
  return QVFM_STATUS_SUCCESS;
}

}  // extern "C"
