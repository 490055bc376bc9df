/*
 * Works out which features a filter rejects by letting the library judge the filter values in a
 * document of their own. The walk over the located document collects the features in order, and a
 * flat probe document is built from their filter attributes and loaded into a manager for the same
 * platform. A second pass over the collected list reads the verdicts back by index and hands
 * rejections down from parent to child. The list must therefore keep its order and length between
 * the two steps.
 */
#include "tree/filter_rejections.h"

#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "cli/manager_setup.h"
#include "documents/vocabulary.h"
#include "located/located_walk.h"

namespace qvfm_tool {

namespace {

namespace words = qv::vocabulary;

// pugixml takes names as C strings.
std::string Name(std::string_view word) { return std::string(word); }

// The pugixml handles point into the parsed document without owning it, so that document must
// outlive these records.
struct FilteredFeature {
  pugi::xml_node element;
  std::string path;
  pugi::xml_attribute config;    // null when absent
  pugi::xml_attribute platform;  // null when absent
};

struct FeatureCollector : located::WalkVisitor {
  std::vector<FilteredFeature> features;
  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    features.push_back(
        {element, path,
         located::LastAttribute(element, Name(words::kConfigAttribute).c_str()),
         located::LastAttribute(element,
                                Name(words::kPlatformAttribute).c_str())});
  }
};

// A document with one always-enabled feature per filter value, so that the
// library's walk judges every value: "c<i>" for the config filter of
// feature i, "p<i>" for its platform filter.
std::string ProbeDocument(const std::vector<FilteredFeature>& features) {
  pugi::xml_document probe;
  pugi::xml_node list =
      probe.append_child(Name(words::kFeaturesElement).c_str());
  for (std::size_t i = 0; i < features.size(); ++i) {
    const auto add = [&](const char* prefix, std::string_view attribute,
                         const pugi::xml_attribute& value) {
      // An absent filter gets no probe; one that is present but empty still does, so the library
      // judges it too.
      if (!value) return;
      // Probes are siblings, never nested, so no verdict depends on another probe's filter.
      pugi::xml_node feature =
          list.append_child(Name(words::kFeatureElement).c_str());
      feature.append_attribute(Name(words::kNameAttribute).c_str()) =
          (prefix + std::to_string(i)).c_str();
      feature.append_attribute(Name(words::kEnabledAttribute).c_str()) =
          Name(words::kReleaseStageTexts[0]).c_str();
      feature.append_attribute(Name(attribute).c_str()) = value.value();
    };
    add("c", words::kConfigAttribute, features[i].config);
    add("p", words::kPlatformAttribute, features[i].platform);
  }
  std::ostringstream text;
  probe.save(text, "", pugi::format_raw | pugi::format_no_declaration);
  return text.str();
}

}  // namespace

std::map<std::string, FilterRejection> FindFilterRejections(
    const std::string& documentText, const std::string& platform) {
  std::map<std::string, FilterRejection> rejections;
  const located::LocatedDocument document(documentText);
  if (!document.complete()) return rejections;
  FeatureCollector collector;
  located::WalkLocated(document, collector);
  if (collector.features.empty()) return rejections;

  const auto probe = MakeManager(
      DocumentInput{"filters", ProbeDocument(collector.features)}, platform);
  // A probe missing from the runtime features counts as rejected, like one with stage value zero.
  const auto passes = [&](const char* prefix, std::size_t i) {
    const auto& stages = probe->RuntimeFeatures();
    const auto found = stages.find(prefix + std::to_string(i));
    return found != stages.end() && static_cast<bool>(found->second);
  };
  // Each element's own rejection or the one it inherits; parents come
  // before their children in walk order.
  std::map<pugi::xml_node, FilterRejection> byElement;
  std::set<std::string> defined;
  for (std::size_t i = 0; i < collector.features.size(); ++i) {
    const FilteredFeature& feature = collector.features[i];
    std::optional<FilterRejection> rejection;
    // A feature's own filter wins over an inherited rejection, and config over platform when both
    // fail.
    if (feature.config && !passes("c", i)) {
      rejection = {FilterRejection::Filter::kConfig, feature.path,
                   feature.config.value()};
    } else if (feature.platform && !passes("p", i)) {
      rejection = {FilterRejection::Filter::kPlatform, feature.path,
                   feature.platform.value()};
    } else {
      // The enclosing "Feature" of this one's "Features" list.
      const pugi::xml_node parent = feature.element.parent().parent();
      if (const auto found = byElement.find(parent); found != byElement.end()) {
        // The copy keeps the path of the feature whose filter failed: if "A" is rejected, "A/B"
        // and "A/B/C" both report "A".
        rejection = found->second;
      }
    }
    // Recorded before the skip below, so a first definition that passes keeps a later rejected
    // duplicate out of the result.
    const bool first = defined.insert(feature.path).second;
    if (!rejection) continue;
    // Keyed by element, not path, so children of a rejected duplicate still inherit from their own
    // parent.
    byElement.emplace(feature.element, *rejection);
    if (first) rejections.emplace(feature.path, *rejection);
  }
  return rejections;
}

}  // namespace qvfm_tool
