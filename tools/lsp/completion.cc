/*
 * Answers a completion request according to the kind of document the cursor is in. In a feature
 * document, the text from the last "<" up to the cursor is read into a TagContext, which selects
 * element names, attribute names or attribute values from the schema vocabulary. In C++ code the
 * open quote before the cursor is found first, then the refs scanner decides whether that literal
 * is a feature name. Both routes work in byte offsets, which Item turns into an editor range.
 * Items are not filtered by what is already typed; their range covers it instead.
 */
#include "lsp/completion.h"

#include <set>
#include <string>
#include <string_view>

#include "lsp/schema_vocabulary.h"
#include "lsp/text_position.h"
#include "refs/reference_scanner.h"

namespace qvfm_tool::lsp {

namespace {

using Json = nlohmann::json;

// CompletionItemKind values.
constexpr int kKindProperty = 10;
constexpr int kKindValue = 12;
constexpr int kKindConstant = 21;
constexpr int kKindClass = 7;

// The explicit range makes an accepted label replace the bytes from begin to end, whatever the
// client takes for a word. An empty detail is left out of the item.
Json Item(const std::string& label, int kind, const std::string& detail,
          const LineIndex& index, std::size_t begin, std::size_t end) {
  Json item = {
      {"label", label},
      {"kind", kind},
      {"textEdit", {{"range", index.Range(begin, end)}, {"newText", label}}}};
  if (!detail.empty()) item["detail"] = detail;
  return item;
}

// The opening quote of the literal the cursor is in, on its line: the last
// unescaped quote before the cursor when the quotes before it are odd.
std::optional<std::size_t> OpenQuote(std::string_view text,
                                     std::size_t lineStart,
                                     std::size_t offset) {
  std::optional<std::size_t> open;
  // A backslash skips the byte after it, and each other quote flips the state: in f("a", "b the
  // quotes open, close and open again, so the third one is returned.
  for (std::size_t i = lineStart; i < offset; ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      open = open ? std::nullopt : std::optional<std::size_t>(i);
    }
  }
  return open;
}

Json SourceCompletions(const Workspace& workspace, const OpenDocument& document,
                       std::size_t offset) {
  const LineIndex index(document.text);
  const std::size_t lineStart =
      index.OffsetOf({index.PositionOf(offset).line, 0});
  const std::optional<std::size_t> quote =
      OpenQuote(document.text, lineStart, offset);
  if (!quote) return Json::array();
  // Closed where the cursor is, the call is one the scanner reads: then the
  // literal is a feature-name argument.
  const std::string closed = document.text.substr(0, offset) + "\");";
  // The scan covers all the text before the cursor and so reports earlier calls too; only a
  // reference that starts at the open quote counts. When the text is Find("ab, the quote is at 5
  // and the scanner reads Find("ab");.
  const refs::FileScan scan = refs::ScanSource(closed, workspace.Scanning());
  bool isName = false;
  for (const refs::SourceReference& reference : scan.references) {
    isName |= reference.offset == *quote &&
              reference.kind == refs::ReferenceKind::kFeature &&
              reference.argument == refs::ArgumentKind::kLiteral;
  }
  if (!isName) return Json::array();
  Json items = Json::array();
  // A path defined in several documents is offered once, with the label of the first; runtime
  // documents come before the builtin features.
  std::set<std::string> seen;
  const auto add = [&](const refs::DefinedFeatures& defined) {
    for (const refs::DefinedFeature& feature : defined.features) {
      if (!seen.insert(feature.path).second) continue;
      items.push_back(Item(feature.path, kKindConstant, defined.label, index,
                           *quote + 1, offset));
    }
  };
  for (const refs::DefinedFeatures& defined : workspace.RuntimeFeatures()) {
    add(defined);
  }
  add(workspace.BuiltinFeatures());
  return items;
}

bool IsNameByte(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
         c == ':';
}

// The tag the cursor is inside ("<Name …" up to the cursor), if any.
struct TagContext {
  std::string element;
  std::size_t wordBegin = 0;  // of the word being typed
  bool inElementName = false;
  std::string attribute;  // set inside an attribute's quoted value
};

// The attributes of a tag from `i` (past the element's name) up to the
// cursor at its end: the cursor is in an attribute's name, in a quoted
// value, or between attributes.
void ReadAttributes(std::string_view tag, std::size_t open, std::size_t i,
                    TagContext& context) {
  // In <F id="x the name starts at 3 and the quote at 6 has no partner, so the attribute is id and
  // the word begins at open + 7.
  while (i < tag.size()) {
    if (!IsNameByte(tag[i])) {
      ++i;
      continue;
    }
    const std::size_t begin = i;
    while (i < tag.size() && IsNameByte(tag[i])) ++i;
    const std::string attribute(tag.substr(begin, i - begin));
    context.wordBegin = open + begin;
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '=')) ++i;
    if (i == tag.size()) {
      // The name ran up to the cursor unless a space or "=" was skipped after it; in the name,
      // wordBegin already marks its start.
      if (tag.back() != '=' && tag.back() != ' ') return;  // in the name
      break;
    }
    // Without a quote there is no value to skip: the loop goes on from this byte, which may begin
    // the next attribute's name.
    if (tag[i] != '"' && tag[i] != '\'') continue;
    const std::size_t close = tag.find(tag[i], i + 1);
    if (close == std::string_view::npos) {
      context.attribute = attribute;
      context.wordBegin = open + i + 1;
      return;
    }
    i = close + 1;
  }
  // Between attributes the word is empty, so an accepted item is inserted at the cursor and
  // replaces nothing.
  context.wordBegin = open + tag.size();
}

std::optional<TagContext> TagAt(std::string_view text, std::size_t offset) {
  // At offset 0 the subtraction below would wrap around and rfind would search the whole text.
  if (offset == 0) return std::nullopt;
  const std::size_t open = text.rfind('<', offset - 1);
  if (open == std::string_view::npos) return std::nullopt;
  const std::string_view tag = text.substr(open, offset - open);
  if (tag.find('>') != std::string_view::npos) return std::nullopt;
  TagContext context;
  std::size_t i = 1;
  // A closing tag's slash is not part of the name, so element names complete there as well.
  if (i < tag.size() && tag[i] == '/') ++i;
  const std::size_t nameBegin = i;
  while (i < tag.size() && IsNameByte(tag[i])) ++i;
  context.element = std::string(tag.substr(nameBegin, i - nameBegin));
  if (i == tag.size()) {
    context.inElementName = true;
    context.wordBegin = open + nameBegin;
    return context;
  }
  ReadAttributes(tag, open, i, context);
  return context;
}

Json DocumentCompletions(const OpenDocument& document, std::size_t offset) {
  const std::optional<TagContext> context = TagAt(document.text, offset);
  if (!context) return Json::array();
  const LineIndex index(document.text);
  const SchemaVocabulary& vocabulary = FeatureDocumentVocabulary();
  Json items = Json::array();
  if (context->inElementName) {
    for (const auto& [name, element] : vocabulary.elements) {
      items.push_back(Item(name, kKindClass, element.documentation, index,
                           context->wordBegin, offset));
    }
    return items;
  }
  const auto element = vocabulary.elements.find(context->element);
  // An element the schema does not list has no attributes to offer.
  if (element == vocabulary.elements.end()) return items;
  for (const SchemaAttribute& attribute : element->second.attributes) {
    // No attribute in the context means the cursor is not in a quoted value, so names are offered;
    // otherwise just the values of the attribute with that name.
    if (context->attribute.empty()) {
      items.push_back(Item(attribute.name, kKindProperty,
                           attribute.documentation, index, context->wordBegin,
                           offset));
      continue;
    }
    if (attribute.name != context->attribute) continue;
    for (const std::string& value : attribute.values) {
      items.push_back(
          Item(value, kKindValue, "", index, context->wordBegin, offset));
    }
  }
  return items;
}

}  // namespace

Json Completions(const Workspace& workspace, const OpenDocument& document,
                 std::size_t offset) {
  switch (KindOf(document.path, document.text)) {
    case DocumentKind::kFeatures:
      return DocumentCompletions(document, offset);
    case DocumentKind::kSource:
      return SourceCompletions(workspace, document, offset);
    case DocumentKind::kOther:
      break;
  }
  return Json::array();
}

}  // namespace qvfm_tool::lsp
