// The walk that turns a parsed feature document into the manager's maps,
// with its build-configuration and platform filters.
#include <locale>
#include <string>

#include <boost/algorithm/string/predicate.hpp>
#include <boost/property_tree/ptree.hpp>

#include "manager/feature_manager_impl.h"
#include "manager/feature_path.h"

namespace qv {

namespace {

using PropertyTree = boost::property_tree::ptree;

// The first child with `key`, or a shared empty tree: what get_child() with
// a default gives for a single-key path, without building and parsing a
// path. The empty tree is created once, thread-safely, and never changed.
const PropertyTree& ChildOrEmpty(const PropertyTree& node,
                                 const std::string& key) {
  static const PropertyTree* const kEmpty = new PropertyTree();
  const auto it = node.find(key);
  return it == node.not_found() ? *kEmpty : it->second;
}

const std::string kFeaturesKey = "Features";
const std::string kAttributesKey = "<xmlattr>";
const std::string kPropertiesKey = "Properties";

}  // namespace

void FeatureManagerImpl::WalkFeatureList(const PropertyTree& element,
                                         const std::string& parentPath,
                                         bool parentAccepted,
                                         FeatureStageMap& target) {
  // Only the first "Features" child counts; for the document's root node it
  // is the root element.
  for (const auto& child : ChildOrEmpty(element, kFeaturesKey)) {
    if (child.first == "Feature") {
      ReadFeatureElement(child.second, parentPath, parentAccepted, target);
    }
  }
}

void FeatureManagerImpl::ReadFeatureElement(const PropertyTree& element,
                                            const std::string& parentPath,
                                            bool parentAccepted,
                                            FeatureStageMap& target) {
  const PropertyTree& attributes = ChildOrEmpty(element, kAttributesKey);
  if (attributes.empty()) return;
  // The values stay in the tree; only the path is built.
  static const std::string kNoText;
  const std::string* name = &kNoText;
  const std::string* stageText = &kNoText;
  const std::string* mark = &kNoText;
  bool configPassed = true;
  bool platformPassed = true;
  // In document order: a repeated attribute's last occurrence counts.
  for (const auto& attribute : attributes) {
    const std::string& key = attribute.first;
    const std::string& value = attribute.second.data();
    if (key == "name") {
      name = &value;
    } else if (key == "enabled") {
      stageText = &value;
    } else if (key == "config") {
      configPassed = value == "release";
    } else if (key == "platform") {
      platformPassed = IsPlatformListAccepted(value);
    } else if (key == "configurableInRelease") {
      mark = &value;
    }
  }
  // A nameless feature is dropped with everything inside it.
  if (name->empty()) return;
  const bool accepted = configPassed && platformPassed && parentAccepted;
  // The first definition of a path wins; a rejected feature is recorded
  // Disabled rather than left out. try_emplace leaves the path alone when
  // the map holds it already, and either way the node's key is the path.
  const FeaturePath& path =
      target
          .try_emplace(parentPath + *name,
                       accepted ? QVFeatureEnableStage(*stageText)
                                : QVFeatureEnableStage(false))
          .first->first;
  // Any non-empty mark, "0" included, and whatever the filters say.
  if (!mark->empty()) m_configurableInRelease.insert(path);
  ReadFeatureProperties(element, path);
  // Nested features inherit the acceptance, not the stage.
  if (element.find(kFeaturesKey) != element.not_found()) {
    WalkFeatureList(element, path + "/", accepted, target);
  }
}

void FeatureManagerImpl::ReadFeatureProperties(const PropertyTree& element,
                                               const FeaturePath& path) {
  for (const auto& child : ChildOrEmpty(element, kPropertiesKey)) {
    if (child.first == "Property") ReadFeatureProperty(child.second, path);
  }
}

void FeatureManagerImpl::ReadFeatureProperty(const PropertyTree& element,
                                             const FeaturePath& path) {
  const PropertyTree& attributes = ChildOrEmpty(element, kAttributesKey);
  if (attributes.empty()) return;
  std::string name;
  std::string value;
  for (const auto& attribute : attributes) {
    if (attribute.first == "name") {
      name = attribute.second.data();
    } else if (attribute.first == "value") {
      value = attribute.second.data();
    }
  }
  if (name.empty()) return;
  m_featureProperties[path].emplace_back(std::move(name), std::move(value));
}

bool FeatureManagerImpl::IsPlatformListAccepted(const std::string& list) const {
  bool accepted = false;
  detail::ForEachToken(list, ", ", [&](std::string_view token) {
    if (!accepted) accepted = MatchesPlatformToken(token);
  });
  return accepted;
}

bool FeatureManagerImpl::MatchesPlatformToken(std::string_view token) const {
  if (token == "all") return true;
  if (m_platform.empty()) return false;
  // The platform name is searched, not compared: "win64" contains win. The
  // first word found in both decides alone.
  static constexpr std::string_view kWords[] = {"win", "mac", "web", "ios",
                                                "linux"};
  for (const std::string_view word : kWords) {
    if (m_platform.find(word) != std::string::npos &&
        token.find(word) != std::string_view::npos) {
      return boost::algorithm::iequals(token, word, std::locale());
    }
  }
  return false;
}

}  // namespace qv
