#include "documents/feature_document_walk.h"

#include <string>

#include "documents/platform_filter.h"
#include "documents/vocabulary.h"

namespace qv::detail {

namespace {

namespace rapidxml = boost::property_tree::detail::rapidxml;
using XmlAttribute = rapidxml::xml_attribute<char>;

// Names and values as the parser left them in its buffer. A value is taken
// with its length: a character reference may have put a NUL inside it.
std::string_view NameOf(const XmlNode& node) {
  return {node.name(), node.name_size()};
}
std::string_view NameOf(const XmlAttribute& attribute) {
  return {attribute.name(), attribute.name_size()};
}
std::string_view ValueOf(const XmlAttribute& attribute) {
  return {attribute.value(), attribute.value_size()};
}

// The first child element named `name`, or null. Text and CDATA children
// are passed over; comments, declarations and processing instructions the
// parser does not keep.
const XmlNode* FirstChildElement(const XmlNode& node, std::string_view name) {
  for (const XmlNode* child = node.first_node(); child != nullptr;
       child = child->next_sibling()) {
    if (child->type() == rapidxml::node_element && NameOf(*child) == name) {
      return child;
    }
  }
  return nullptr;
}

// Calls fn(child) for each child element of the first child element of
// `node` named `list`, whose name is `item`, in document order.
template <class Fn>
void ForEachListItem(const XmlNode& node, std::string_view list,
                     std::string_view item, Fn&& fn) {
  const XmlNode* items = FirstChildElement(node, list);
  if (items == nullptr) return;
  for (const XmlNode* child = items->first_node(); child != nullptr;
       child = child->next_sibling()) {
    if (NameOf(*child) == item) {
      fn(*child);
    }
  }
}

// One walk over one document, writing into one FeatureDocument.
class Walk {
 public:
  Walk(std::string_view platform, FeatureDocument& out, NodeBlocks* blocks)
      : platform_(platform), out_(out), blocks_(blocks) {}

  // Reads the "Feature" children of the first "Features" child of
  // `element`; for the document node that is the root element.
  void FeatureList(const XmlNode& element, const std::string& parentPath,
                   bool parentAccepted) {
    ForEachListItem(element, vocabulary::kFeaturesElement,
                    vocabulary::kFeatureElement, [&](const XmlNode& feature) {
                      Feature(feature, parentPath, parentAccepted);
                    });
  }

 private:
  void Feature(const XmlNode& element, const std::string& parentPath,
               bool parentAccepted);
  void Property(const XmlNode& element, const FeaturePath& path);

  std::string_view platform_;
  FeatureDocument& out_;
  NodeBlocks* blocks_;
};

void Walk::Feature(const XmlNode& element, const std::string& parentPath,
                   bool parentAccepted) {
  // Nothing allocated before this feature is read from here on but its
  // ancestors (node_blocks.h).
  if (blocks_ != nullptr) blocks_->ReleaseBefore(element);
  std::string_view name;
  std::string_view stageText;
  std::string_view mark;
  bool configPassed = true;
  bool platformPassed = true;
  // In document order: a repeated attribute's last occurrence counts.
  for (const XmlAttribute* attribute = element.first_attribute();
       attribute != nullptr; attribute = attribute->next_attribute()) {
    const std::string_view key = NameOf(*attribute);
    const std::string_view value = ValueOf(*attribute);
    if (key == vocabulary::kNameAttribute) {
      name = value;
    } else if (key == vocabulary::kEnabledAttribute) {
      stageText = value;
    } else if (key == vocabulary::kConfigAttribute) {
      configPassed = value == vocabulary::kReleaseConfig;
    } else if (key == vocabulary::kPlatformAttribute) {
      platformPassed = IsPlatformListAccepted(value, platform_);
    } else if (key == vocabulary::kConfigurableAttribute) {
      mark = value;
    }
  }
  // A nameless feature (no attributes at all included) is dropped with
  // everything inside it.
  if (name.empty()) return;
  const bool accepted = configPassed && platformPassed && parentAccepted;
  // The first definition of a path wins; a rejected feature is recorded
  // Disabled rather than left out. try_emplace leaves the path alone when
  // the map holds it already, and either way the node's key is the path.
  // The hint here and below is the map's end: documents mostly list their
  // features in order, and a path that sorts after every other one is then
  // inserted without a search.
  std::string fullPath;
  fullPath.reserve(parentPath.size() + name.size());
  fullPath.append(parentPath).append(name);
  const FeaturePath& path =
      out_.stages
          .try_emplace(out_.stages.end(), std::move(fullPath),
                       accepted ? QVFeatureEnableStage(std::string(stageText))
                                : QVFeatureEnableStage(false))
          ->first;
  // Any non-empty mark, "0" included, and whatever the filters say.
  if (!mark.empty()) {
    out_.configurableInRelease.insert(out_.configurableInRelease.end(), path);
  }
  ForEachListItem(element, vocabulary::kPropertiesElement,
                  vocabulary::kPropertyElement,
                  [&](const XmlNode& property) { Property(property, path); });
  // Nested features inherit the acceptance, not the stage.
  if (FirstChildElement(element, vocabulary::kFeaturesElement) != nullptr) {
    FeatureList(element, path + "/", accepted);
  }
}

void Walk::Property(const XmlNode& element, const FeaturePath& path) {
  std::string_view name;
  std::string_view value;
  for (const XmlAttribute* attribute = element.first_attribute();
       attribute != nullptr; attribute = attribute->next_attribute()) {
    if (NameOf(*attribute) == vocabulary::kNameAttribute) {
      name = ValueOf(*attribute);
    } else if (NameOf(*attribute) == vocabulary::kValueAttribute) {
      value = ValueOf(*attribute);
    }
  }
  if (name.empty()) return;
  out_.properties.try_emplace(out_.properties.end(), path)
      ->second.emplace_back(std::string(name), std::string(value));
}

}  // namespace

void WalkFeatureDocument(const XmlNode& root, std::string_view platform,
                         FeatureDocument& out, NodeBlocks* blocks) {
  Walk(platform, out, blocks).FeatureList(root, "", true);
}

}  // namespace qv::detail
