#include "documents/feature_document_walk.h"

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "documents/platform_filter.h"
#include "documents/vocabulary.h"

namespace qv::detail {

namespace {

using PropertyTree = boost::property_tree::ptree;

// The first child with `key`, or a shared empty tree: what get_child() with
// a default gives for a single-key path, without building and parsing a
// path. The empty tree is created once, thread-safely, and never changed;
// it is destroyed when the library is unloaded, so that a dlclose() leaves
// nothing behind.
const PropertyTree& ChildOrEmpty(const PropertyTree& node,
                                 const std::string& key) {
  static const PropertyTree kEmpty;
  const auto it = node.find(key);
  return it == node.not_found() ? kEmpty : it->second;
}

// The tree's keys: element names, and the reader's key of the attributes.
const std::string kFeaturesKey(vocabulary::kFeaturesElement);
const std::string kPropertiesKey(vocabulary::kPropertiesElement);
const std::string kAttributesKey = "<xmlattr>";

// One walk over one tree, writing into one document.
class Walk {
 public:
  Walk(std::string_view platform, FeatureDocument& out)
      : platform_(platform), out_(out) {}

  // Reads the "Feature" children of the first "Features" child of
  // `element`; for the document's root node that is the root element.
  void FeatureList(const PropertyTree& element, const std::string& parentPath,
                   bool parentAccepted);

 private:
  void Feature(const PropertyTree& element, const std::string& parentPath,
               bool parentAccepted);
  void Properties(const PropertyTree& element, const FeaturePath& path);
  void Property(const PropertyTree& element, const FeaturePath& path);

  std::string_view platform_;
  FeatureDocument& out_;
};

void Walk::FeatureList(const PropertyTree& element,
                       const std::string& parentPath, bool parentAccepted) {
  for (const auto& child : ChildOrEmpty(element, kFeaturesKey)) {
    if (child.first == vocabulary::kFeatureElement) {
      Feature(child.second, parentPath, parentAccepted);
    }
  }
}

void Walk::Feature(const PropertyTree& element, const std::string& parentPath,
                   bool parentAccepted) {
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
    if (key == vocabulary::kNameAttribute) {
      name = &value;
    } else if (key == vocabulary::kEnabledAttribute) {
      stageText = &value;
    } else if (key == vocabulary::kConfigAttribute) {
      configPassed = value == vocabulary::kReleaseConfig;
    } else if (key == vocabulary::kPlatformAttribute) {
      platformPassed = IsPlatformListAccepted(value, platform_);
    } else if (key == vocabulary::kConfigurableAttribute) {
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
      out_.stages
          .try_emplace(parentPath + *name,
                       accepted ? QVFeatureEnableStage(*stageText)
                                : QVFeatureEnableStage(false))
          .first->first;
  // Any non-empty mark, "0" included, and whatever the filters say.
  if (!mark->empty()) out_.configurableInRelease.insert(path);
  Properties(element, path);
  // Nested features inherit the acceptance, not the stage.
  if (element.find(kFeaturesKey) != element.not_found()) {
    FeatureList(element, path + "/", accepted);
  }
}

void Walk::Properties(const PropertyTree& element, const FeaturePath& path) {
  for (const auto& child : ChildOrEmpty(element, kPropertiesKey)) {
    if (child.first == vocabulary::kPropertyElement) {
      Property(child.second, path);
    }
  }
}

void Walk::Property(const PropertyTree& element, const FeaturePath& path) {
  const PropertyTree& attributes = ChildOrEmpty(element, kAttributesKey);
  if (attributes.empty()) return;
  std::string name;
  std::string value;
  for (const auto& attribute : attributes) {
    if (attribute.first == vocabulary::kNameAttribute) {
      name = attribute.second.data();
    } else if (attribute.first == vocabulary::kValueAttribute) {
      value = attribute.second.data();
    }
  }
  if (name.empty()) return;
  out_.properties[path].emplace_back(std::move(name), std::move(value));
}

}  // namespace

void WalkFeatureDocument(const PropertyTree& root, std::string_view platform,
                         FeatureDocument& out) {
  Walk(platform, out).FeatureList(root, "", true);
}

}  // namespace qv::detail
