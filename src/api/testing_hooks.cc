// The qvfm::testing kit's entry points: a manager with pins, and the swap
// of the global manager.
#include "api/testing_hooks.h"

#include <iterator>
#include <memory>
#include <utility>

#include "api/c_name.h"
#include "api/global_manager.h"
#include "documents/builtin_document.h"
#include "documents/document_error.h"
#include "documents/feature_document_reader.h"
#include "manager/answer_generation.h"
#include "manager/feature_manager_impl.h"

namespace qv::testing_internal {

namespace {

// Adds what `earlier` defines to `later` without changing what `later`
// defines: its stages win, its properties come first.
void AddEarlierDocument(FeatureDocument& later, FeatureDocument earlier) {
  // merge() moves over only the entries whose key `later` lacks; the others stay behind in
  // `earlier` and end with it.
  later.stages.merge(earlier.stages);
  later.configurableInRelease.merge(earlier.configurableInRelease);
  for (auto& [path, list] : earlier.properties) {
    // operator[] creates an empty list for a path only `earlier` has; otherwise its properties are
    // appended behind those already there.
    std::vector<FeatureProperty>& merged = later.properties[path];
    merged.insert(merged.end(), std::make_move_iterator(list.begin()),
                  std::make_move_iterator(list.end()));
  }
}

FeatureDocument ReadRuntimeDocuments(const std::vector<std::string>& texts,
                                     const std::string& platform) {
  FeatureDocument runtime;
  // Walks from the last text to the first, so that whatever is already in `runtime` outranks what
  // is added. With texts A, B, C, a stage defined in A and C keeps C's definition, and a path's
  // properties are listed C, B, A.
  for (auto text = texts.rbegin(); text != texts.rend(); ++text) {
    if (text->empty()) continue;
    AddEarlierDocument(runtime, detail::ReadFeatureDocument(*text, platform));
  }
  return runtime;
}

}  // namespace

int MakeScopeManager(const std::vector<std::string>& runtimeDocuments,
                     const std::string& platform,
                     const std::map<std::string, bool>& features,
                     const std::map<std::string, std::string>& attributes,
                     const QueryWatch& watch, IFeatureManager*& manager) {
  try {
    // The unique_ptr owns the manager until the pins are set, so an exception from reading or
    // pinning destroys it and leaves the out parameter untouched.
    auto made = std::make_unique<FeatureManagerImpl>(
        ReadRuntimeDocuments(runtimeDocuments, platform),
        detail::LoadCompileTimeFeatureFlags(platform), platform);
    made->PinForScope(features, attributes, watch);
    manager = made.release();
    return kStatusSuccess;
  } catch (const detail::DocumentError&) {
    return kStatusDocumentError;
  } catch (...) {
    return kStatusFailure;
  }
}

IFeatureManager* ExchangeGlobalManager(IFeatureManager* manager) {
  FeatureManagerImpl* previous = detail::g_featureManager;
  // The downcast is unchecked, so the pointer must really be a FeatureManagerImpl; null stays
  // null. To end a scope, pass the returned pointer back in: exchanging A in returns G, and
  // exchanging G in returns A, which can then be destroyed.
  detail::g_featureManager = static_cast<FeatureManagerImpl*>(manager);
  detail::AdvanceAnswerGeneration();  // handles forget the old answers
  return previous;
}

}  // namespace qv::testing_internal

extern "C" {

int qvfm_testing_internal_make_manager(
    const char* const* documents, const size_t* lengths, size_t document_count,
    const char* platform, const qvfm_feature_override* features,
    size_t feature_count, const qvfm_attribute_override* attributes,
    size_t attribute_count, qv::testing_internal::FirstQueryHook hook,
    qv::testing_internal::DestroyedHook destroyed, void* context,
    void** manager) {
  if (manager == nullptr) return QVFM_STATUS_FAILURE;
  // A null array is accepted only with a count of zero, and these checks come before the loops
  // that index the arrays.
  if (document_count != 0 && (documents == nullptr || lengths == nullptr)) {
    return QVFM_STATUS_FAILURE;
  }
  if ((feature_count != 0 && features == nullptr) ||
      (attribute_count != 0 && attributes == nullptr)) {
    return QVFM_STATUS_FAILURE;
  }
  try {
    std::vector<std::string> texts;
    for (size_t i = 0; i < document_count; ++i) {
      // A null document pointer passes only with length zero; ReadRuntimeDocuments() skips empty
      // texts.
      if (documents[i] == nullptr && lengths[i] != 0)
        return QVFM_STATUS_FAILURE;
      texts.emplace_back(qv::detail::CBytes(documents[i], lengths[i]));
    }
    std::map<std::string, bool> pinned;
    for (size_t i = 0; i < feature_count; ++i) {
      // Assignment through operator[] lets the last entry win when a name repeats: x enabled, then
      // x disabled, pins x to false. Any nonzero `enabled` counts as true.
      pinned[std::string(
          qv::detail::CBytes(features[i].name, features[i].name_length))] =
          features[i].enabled != 0;
    }
    std::map<std::string, std::string> pinnedAttributes;
    for (size_t i = 0; i < attribute_count; ++i) {
      const qvfm_attribute_override& entry = attributes[i];
      pinnedAttributes[std::string(
          qv::detail::CBytes(entry.name, entry.name_length))] =
          std::string(qv::detail::CBytes(entry.value, entry.value_length));
    }
    qv::IFeatureManager* made = nullptr;
    const int status = qv::testing_internal::MakeScopeManager(
        texts, std::string(qv::detail::CText(platform)), pinned,
        pinnedAttributes, {hook, context, destroyed}, made);
    // The opaque pointer is made from an IFeatureManager*, the same type the exchange and destroy
    // functions cast it back to; a void* has to return to the type it came from. On failure the
    // caller's pointer keeps its old value.
    if (status == qv::kStatusSuccess) *manager = made;
    return status;
  } catch (...) {  // copying the arguments ran out of memory
    return QVFM_STATUS_FAILURE;
  }
}

void* qvfm_testing_internal_exchange(void* manager) {
  return qv::testing_internal::ExchangeGlobalManager(
      static_cast<qv::IFeatureManager*>(manager));
}

void qvfm_testing_internal_destroy(void* manager) {
  // Deletes without touching the global pointer, which would be left dangling if this manager were
  // still published.
  delete static_cast<qv::IFeatureManager*>(manager);
}

}  // extern "C"
