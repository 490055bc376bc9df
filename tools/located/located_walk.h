// A feature document parsed with positions (pugixml), and a walk over it
// that visits elements exactly where the library's walk reads them. The
// library's own walk decides what the document declares; this walk only
// says where each element stands, and a test checks that both find the same
// features, properties and marks.
#ifndef QVFM_TOOLS_LOCATED_LOCATED_WALK_H_
#define QVFM_TOOLS_LOCATED_LOCATED_WALK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace qvfm_tool::located {

// Where the position parser, which is stricter than the library's reader,
// had to mend the text to read on: a closing tag whose name does not match
// (the library's reader closes the open element whatever the name says), or
// attributes written without a space between them.
struct TextRepair {
  std::size_t offset = 0;  // in the original text
  std::string description;
};

class LocatedDocument {
 public:
  explicit LocatedDocument(std::string text);
  LocatedDocument(const LocatedDocument&) = delete;
  LocatedDocument& operator=(const LocatedDocument&) = delete;

  const pugi::xml_document& document() const { return document_; }
  // Whether the parser read the whole text, after the repairs. A text
  // without any element counts as read: it simply declares nothing.
  bool complete() const;
  const pugi::xml_parse_result& result() const { return result_; }
  // Where the parser gave up, in the original text (when not complete).
  std::size_t ErrorOffset() const;
  const std::vector<TextRepair>& repairs() const { return repairs_; }
  // The first element nested more than kMaxDocumentDepth deep, or an empty
  // node; the walk must not be run over a document that has one.
  pugi::xml_node tooDeep() const { return tooDeep_; }

  // Byte offsets into the original text: of an element's "<", of an
  // attribute's name.
  std::size_t Offset(const pugi::xml_node& element) const;
  std::size_t Offset(const pugi::xml_attribute& attribute) const;
  // Offset of the character at `at`, a pointer into an attribute's value
  // (exact up to the first entity reference in the value).
  std::size_t OffsetInValue(const char* at) const;

 private:
  struct Shift {
    std::size_t at;     // offset in the repaired text
    std::ptrdiff_t by;  // bytes inserted there (negative: removed)
  };

  void Parse();
  bool TryRepair();
  bool TryRenameClosingTag();
  bool TrySeparateAttributes();
  std::size_t Original(std::size_t repaired) const;

  std::string text_;    // the text as repaired so far
  std::string buffer_;  // a copy parsed in place, so names point into it
  pugi::xml_document document_;
  pugi::xml_parse_result result_;
  pugi::xml_node tooDeep_;
  std::vector<Shift> shifts_;
  std::vector<TextRepair> repairs_;
};

// Why the walk passes over an element.
enum class IgnoredReason {
  kUnknownElement,  // a name the format does not know
  kMisplaced,       // a known name where the walk does not look for it
  kRepeatedList,    // a second "Features" or "Properties"
};

class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  virtual void OnMissingRoot() {}
  // A "Features" or "Properties" element that the walk reads.
  virtual void OnList(const pugi::xml_node& /*list*/) {}
  // A named "Feature" that the walk reads, with its full path.
  virtual void OnFeature(const pugi::xml_node& /*element*/,
                         const std::string& /*path*/) {}
  virtual void OnNamelessFeature(const pugi::xml_node& /*element*/) {}
  virtual void OnProperty(const pugi::xml_node& /*element*/,
                          const std::string& /*featurePath*/) {}
  virtual void OnNamelessProperty(const pugi::xml_node& /*element*/) {}
  // `parent` is the element that holds it (the document for top level).
  virtual void OnIgnored(const pugi::xml_node& /*element*/,
                         const pugi::xml_node& /*parent*/,
                         IgnoredReason /*reason*/) {}
};

// Visits the document in the library's walk order: each feature, then its
// properties, then its nested features, before its next sibling.
void WalkLocated(const LocatedDocument& document, WalkVisitor& visitor);

// The value of the last occurrence of attribute `name`, which is the one
// that counts; a null attribute when there is none.
pugi::xml_attribute LastAttribute(const pugi::xml_node& element,
                                  std::string_view name);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_LOCATED_WALK_H_
