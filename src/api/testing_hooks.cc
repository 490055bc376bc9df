// The qvfm::testing kit's entry points: a manager with pins, and the swap
// of the global manager.
#include "api/testing_hooks.h"

#include <iterator>
#include <memory>
#include <utility>

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "api/global_manager.h"
#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"
#include "manager/answer_generation.h"
#include "manager/feature_manager_impl.h"

namespace qv::testing_internal {

namespace {

// Adds what `earlier` defines to `later` without changing what `later`
// defines: its stages win, its properties come first.
void AddEarlierDocument(FeatureDocument& later, FeatureDocument earlier) {
  later.stages.merge(earlier.stages);
  later.configurableInRelease.merge(earlier.configurableInRelease);
  for (auto& [path, list] : earlier.properties) {
    std::vector<FeatureProperty>& merged = later.properties[path];
    merged.insert(merged.end(), std::make_move_iterator(list.begin()),
                  std::make_move_iterator(list.end()));
  }
}

FeatureDocument ReadRuntimeDocuments(const std::vector<std::string>& texts,
                                     const std::string& platform) {
  FeatureDocument runtime;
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
                     FirstQueryHook hook, DestroyedHook destroyed,
                     void* context, IFeatureManager*& manager) {
  try {
    auto made = std::make_unique<FeatureManagerImpl>(
        ReadRuntimeDocuments(runtimeDocuments, platform),
        detail::LoadCompileTimeFeatureFlags(platform), platform);
    made->PinForScope(features, attributes, {hook, context, destroyed});
    manager = made.release();
    return kStatusSuccess;
  } catch (const boost::property_tree::xml_parser_error&) {
    return kStatusDocumentError;
  } catch (...) {
    return kStatusFailure;
  }
}

IFeatureManager* ExchangeGlobalManager(IFeatureManager* manager) {
  FeatureManagerImpl* previous = detail::g_featureManager;
  detail::g_featureManager = static_cast<FeatureManagerImpl*>(manager);
  detail::AdvanceAnswerGeneration();  // handles forget the old answers
  return previous;
}

}  // namespace qv::testing_internal
