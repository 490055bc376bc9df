/*
 * Parses a feature document with pugixml, mends two kinds of syntax error on the way, and walks
 * the tree with calls to a WalkVisitor. The constructor does all the parsing: each repair edits
 * the text and parses it again from the start, until the document is complete, nests too deep,
 * cannot be repaired or reaches the limit. Each repair also records a shift, through which
 * Original() takes offsets in the mended text back to the text as given. WalkLocated() then
 * recurses over the tree, so tooDeep() has to be checked before it is called.
 */
#include "located/located_walk.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <utility>

#include "documents/vocabulary.h"
#include "located/nesting_limit.h"
#include "qv/feature_manager.h"

namespace qvfm_tool::located {

namespace {

namespace words = qv::vocabulary;

bool IsKnownElement(std::string_view name) {
  return std::any_of(std::begin(words::kElements), std::end(words::kElements),
                     [name](std::string_view known) { return name == known; });
}

// Any name in kElements counts as misplaced here. A repeated list has to be recognised by the
// caller, since this never returns kRepeatedList.
IgnoredReason ReasonFor(std::string_view name) {
  return IsKnownElement(name) ? IgnoredReason::kMisplaced
                              : IgnoredReason::kUnknownElement;
}

// A missing name and an empty one both give "", so callers treat name="" as nameless.
std::string NameOf(const pugi::xml_node& element) {
  const pugi::xml_attribute name =
      LastAttribute(element, words::kNameAttribute);
  return name ? name.value() : "";
}

// Holds only the visitor; the path travels down as an argument. Feature() and FeatureList() call
// each other, so the stack grows with the nesting of the document.
class Walker {
 public:
  explicit Walker(WalkVisitor& visitor) : visitor_(visitor) {}

  void Document(const pugi::xml_document& document) {
    pugi::xml_node root;
    // The root's content is walked only after this loop, so ignored top-level elements are
    // reported before any feature, even those that follow the root in the text.
    for (const pugi::xml_node& child : document.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view name = child.name();
      if (name == words::kFeaturesElement && !root) {
        root = child;
      } else {
        visitor_.OnIgnored(child, document,
                           name == words::kFeaturesElement
                               ? IgnoredReason::kRepeatedList
                               : ReasonFor(name));
      }
    }
    if (!root) {
      visitor_.OnMissingRoot();
      return;
    }
    FeatureList(root, "");
  }

 private:
  void FeatureList(const pugi::xml_node& list, const std::string& parentPath) {
    visitor_.OnList(list);
    for (const pugi::xml_node& child : list.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() == words::kFeatureElement) {
        Feature(child, parentPath);
      } else {
        visitor_.OnIgnored(child, list, ReasonFor(child.name()));
      }
    }
  }

  void Feature(const pugi::xml_node& element, const std::string& parentPath) {
    const std::string name = NameOf(element);
    if (name.empty()) {
      visitor_.OnNamelessFeature(element);
      return;  // nothing inside is read
    }
    const std::string path = parentPath + name;
    visitor_.OnFeature(element, path);
    pugi::xml_node properties;
    pugi::xml_node features;
    // This pass only picks out the first list of each kind and reports the rest. Walking the lists
    // afterwards puts properties first even where "Features" is written above "Properties".
    for (const pugi::xml_node& child : element.children()) {
      if (child.type() != pugi::node_element) continue;
      const std::string_view childName = child.name();
      if (childName == words::kPropertiesElement && !properties) {
        properties = child;
      } else if (childName == words::kFeaturesElement && !features) {
        features = child;
      } else if (childName == words::kPropertiesElement ||
                 childName == words::kFeaturesElement) {
        visitor_.OnIgnored(child, element, IgnoredReason::kRepeatedList);
      } else {
        visitor_.OnIgnored(child, element, ReasonFor(childName));
      }
    }
    // The library reads a feature's properties before its nested features.
    if (properties) PropertyList(properties, path);
    // The slash is added here, so parentPath is either empty or ends in one: "A" becomes "A/", and
    // a nested "B" gets the path "A/B".
    if (features) FeatureList(features, path + "/");
  }

  void PropertyList(const pugi::xml_node& list, const std::string& path) {
    visitor_.OnList(list);
    for (const pugi::xml_node& child : list.children()) {
      if (child.type() != pugi::node_element) continue;
      if (child.name() != words::kPropertyElement) {
        visitor_.OnIgnored(child, list, ReasonFor(child.name()));
        continue;
      }
      if (NameOf(child).empty()) {
        visitor_.OnNamelessProperty(child);
      } else {
        visitor_.OnProperty(child, path);
      }
      // Elements inside a "Property" are never read.
      for (const pugi::xml_node& inner : child.children()) {
        if (inner.type() == pugi::node_element) {
          visitor_.OnIgnored(inner, child, ReasonFor(inner.name()));
        }
      }
    }
  }

  WalkVisitor& visitor_;
};

}  // namespace

namespace {

// Bounds the work spent mending a document full of mismatches.
constexpr int kMaxParses = 200;

bool IsNameStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_' ||
         c == ':';
}

}  // namespace

LocatedDocument::LocatedDocument(std::string text) : text_(std::move(text)) {
  Parse();
  // Each round makes one repair, so at most 199 are made. A round that renames a closing tag may
  // parse several times, once for each name it tries.
  for (int parses = 1; !complete() && !tooDeep() && parses < kMaxParses;
       ++parses) {
    if (!TryRepair()) break;
  }
}

void LocatedDocument::Parse() {
  // Parsing in place overwrites the buffer, so text_ stays apart as the source for further
  // repairs. Each call rebuilds the tree, which leaves nodes taken from the previous one invalid;
  // tooDeep_ is therefore looked up anew.
  buffer_ = text_;
  // Only entity expansion, as the library's reader does: no white-space or
  // end-of-line conversion in attribute values, comments and declarations
  // skipped.
  result_ = document_.load_buffer_inplace(
      buffer_.data(), buffer_.size(), pugi::parse_minimal | pugi::parse_escapes,
      pugi::encoding_utf8);
  tooDeep_ = FindTooDeepElement(document_, qv::kMaxDocumentDepth);
}

bool LocatedDocument::TryRepair() {
  switch (result_.status) {
    case pugi::status_end_element_mismatch:
      return TryRenameClosingTag();
    case pugi::status_bad_attribute:
      return TrySeparateAttributes();
    default:
      return false;
  }
}

// The library's reader lets a closing tag close the open element whatever
// its name. The open element is one of the last-opened chain of the partial
// tree; try their names, innermost first, until the parser gets past the tag.
bool LocatedDocument::TryRenameClosingTag() {
  const auto failedAt = static_cast<std::size_t>(result_.offset);
  const std::size_t tag = text_.rfind("</", failedAt);
  if (tag == std::string::npos) return false;
  const std::size_t close = text_.find('>', tag);
  if (close == std::string::npos) return false;
  // The names are copied because Parse() below discards the tree they come from. The chain may
  // include elements that are already closed: for <A><B></B></X> the candidates are B, then A; B
  // fails at the same tag and A gets past it.
  std::vector<std::string> candidates;
  for (pugi::xml_node node = document_.last_child(); node;
       node = node.last_child()) {
    if (node.type() == pugi::node_element)
      candidates.insert(candidates.begin(), node.name());
  }
  const std::string original = text_;
  const std::string written = text_.substr(tag + 2, close - tag - 2);
  for (const std::string& name : candidates) {
    // Each attempt starts from the original text, or the names tried before would remain in it.
    text_ = original;
    text_.replace(tag + 2, close - tag - 2, name);
    Parse();
    const auto reached = static_cast<std::size_t>(result_.offset);
    // A mismatch stops the parser within the tag's name, so an offset beyond the end of that name
    // shows that this tag was accepted, even if an error further on remains.
    if (complete() || reached > tag + 2 + name.size()) {
      std::string message = "closing tag </";
      message.append(written).append("> closes <").append(name).append(">");
      repairs_.push_back({Original(tag), std::move(message)});
      // Renaming </Feat> to </Feature> records 7 - 4 = +3, which Original() takes off later
      // offsets.
      shifts_.push_back(
          {tag + 2, static_cast<std::ptrdiff_t>(name.size()) -
                        static_cast<std::ptrdiff_t>(written.size())});
      return true;
    }
  }
  // No name fitted: parse the unrenamed text again, so that result_ and the tree describe it and
  // not the last attempt.
  text_ = original;
  Parse();
  return false;
}

// name="a"enabled="1": the library's reader needs no space between
// attributes.
bool LocatedDocument::TrySeparateAttributes() {
  const auto at = static_cast<std::size_t>(result_.offset);
  if (at == 0 || at >= text_.size()) return false;
  // Only a name that starts right after a closing quote is mended, as at the "e" of
  // name="a"enabled="1". Other attribute errors stay as they are and end the repairs.
  if ((text_[at - 1] != '"' && text_[at - 1] != '\'') ||
      !IsNameStart(text_[at])) {
    return false;
  }
  repairs_.push_back({Original(at), "attributes need a space between them"});
  text_.insert(at, 1, ' ');
  shifts_.push_back({at, 1});
  Parse();
  return true;
}

std::size_t LocatedDocument::Original(std::size_t repaired) const {
  auto offset = static_cast<std::ptrdiff_t>(repaired);
  for (const Shift& shift : shifts_) {
    // The comparison is strict: with a space inserted at 10, both the space at 10 and the
    // character now at 11 map to 10, where that character stood.
    if (shift.at < repaired) offset -= shift.by;
  }
  return offset < 0 ? 0 : static_cast<std::size_t>(offset);
}

bool LocatedDocument::complete() const {
  return result_ || result_.status == pugi::status_no_document_element;
}

std::size_t LocatedDocument::ErrorOffset() const {
  return Original(static_cast<std::size_t>(result_.offset));
}

std::size_t LocatedDocument::Offset(const pugi::xml_node& element) const {
  const std::ptrdiff_t offset = element.offset_debug();
  // offset_debug() gives the name's offset; step back to the "<".
  return Original(offset > 0 ? static_cast<std::size_t>(offset - 1) : 0);
}

std::size_t LocatedDocument::Offset(
    const pugi::xml_attribute& attribute) const {
  // A null attribute's name does not point into buffer_, so the range check turns it into offset
  // 0.
  const char* name = attribute.name();
  if (name < buffer_.data() || name >= buffer_.data() + buffer_.size())
    return 0;
  return Original(static_cast<std::size_t>(name - buffer_.data()));
}

// Expanding an entity in place moves the rest of the value forward: "&amp;" shrinks from five
// bytes to one, so what follows it comes out four bytes too early. A pointer outside the buffer
// gives 0.
std::size_t LocatedDocument::OffsetInValue(const char* at) const {
  if (at < buffer_.data() || at >= buffer_.data() + buffer_.size()) return 0;
  return Original(static_cast<std::size_t>(at - buffer_.data()));
}

pugi::xml_attribute LastAttribute(const pugi::xml_node& element,
                                  std::string_view name) {
  pugi::xml_attribute last;
  for (const pugi::xml_attribute& attribute : element.attributes()) {
    if (attribute.name() == name) last = attribute;
  }
  return last;
}

void WalkLocated(const LocatedDocument& document, WalkVisitor& visitor) {
  Walker(visitor).Document(document.document());
}

}  // namespace qvfm_tool::located
