/*
 * Lints one feature document by reading it twice and joining the results: the library's reading
 * gives the stage of a path, the position parser's tree gives byte offsets. LintDocument drives
 * the work. It reads with the library first, then has StructureVisitor walk the located tree,
 * which reports structural findings and records where each path first occurs. The reachability and
 * configurable checks receive the library's reading together with that record, so they have to run
 * after the walk. All checks add to one FindingSink, whose findings are sorted by position at the
 * end.
 */
#include "lint/document_linter.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "cli/document_input.h"
#include "cli/manager_setup.h"
#include "cli/names.h"
#include "cli/tool_error.h"
#include "documents/vocabulary.h"
#include "lint/configurable_check.h"
#include "lint/feature_checks.h"
#include "lint/name_checks.h"
#include "located/finding_sink.h"
#include "located/located_walk.h"
#include "located/nearest_name.h"
#include "manager/feature_path.h"

namespace qvfm_tool::lint {

namespace {

namespace words = qv::vocabulary;

// Candidates for the suggestion on an unknown element. They are copied from the vocabulary, so an
// element word added there is offered here too.
const std::vector<std::string_view> kElementNames(std::begin(words::kElements),
                                                  std::end(words::kElements));
// Used both as the accepted names and as the candidates for a suggestion, so a name absent from
// the vocabulary array is reported as ignored.
const std::vector<std::string_view> kFeatureAttributes(
    std::begin(words::kFeatureAttributes), std::end(words::kFeatureAttributes));
const std::vector<std::string_view> kPropertyAttributes = {
    words::kNameAttribute, words::kValueAttribute};

// Formats an element name for a message: "Feature" becomes the name in angle brackets.
std::string Element(std::string_view name) {
  return "<" + std::string(name) + ">";
}

// The structural findings, from the located walk.
class StructureVisitor : public located::WalkVisitor {
 public:
  // Keeps references to the document, sink and reading, so these must outlive the visitor. The
  // platform reaches the value checks only when warnSubstrings is set. Otherwise it is empty, and
  // an empty name contains no platform word, which keeps platform-substring silent.
  StructureVisitor(const located::LocatedDocument& document,
                   located::FindingSink& sink, const qv::FeatureDocument& read,
                   const LintSettings& settings)
      : document_(document),
        sink_(sink),
        read_(read),
        values_{document, sink,
                settings.warnSubstrings ? settings.platform : std::string()} {}

  // The offset of the first element of each path, in walk order.
  const std::map<std::string, std::size_t>& first_elements() const {
    // Filled by OnFeature, so it is complete only once the walk has ended. The reference is valid
    // as long as the visitor lives.
    return first_elements_;
  }

  // There is no element to point at, so the finding goes to offset 0, the start of the text.
  void OnMissingRoot() override {
    sink_.Add(0, "missing-root",
              "no top-level <Features> element: the document declares "
              "nothing");
  }

  // List elements take no attributes, so there is no set of known names to compare with and each
  // attribute gives a finding, without a suggestion.
  void OnList(const pugi::xml_node& list) override {
    for (const pugi::xml_attribute& attribute : list.attributes()) {
      sink_.Add(document_.Offset(attribute), "unknown-attribute",
                "attribute " + Quoted(attribute.name()) + " on " +
                    Element(list.name()) +
                    " is ignored: this element takes no attributes");
    }
  }

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    CheckAttributes(element, kFeatureAttributes);
    const std::string name = located::LastAttribute(element, "name").value();
    // The walk joins names with "/", so a feature named "A/B" gets the same path as a feature B
    // nested in A. The two would then meet in first_elements_ as one path.
    if (name.find('/') != std::string::npos) {
      sink_.Add(document_.Offset(located::LastAttribute(element, "name")),
                "slash-in-name",
                "feature name " + Quoted(name) + " contains \"/\": its path " +
                    Quoted(path) +
                    " looks nested and collides with nested features; nest "
                    "the feature instead");
    }
    // emplace leaves an existing entry alone, so the map keeps the first offset however often the
    // path recurs. `first` then refers to the earlier entry and `isNew` is false.
    const auto [first, isNew] =
        first_elements_.emplace(path, document_.Offset(element));
    if (!isNew) {
      // The sink turns the stored offset into a line, so that the message can name the place of
      // the first definition.
      const located::Position at = sink_.At(first->second);
      sink_.Add(document_.Offset(element), "duplicate-feature",
                "feature " + Quoted(path) +
                    " is defined again: the first "
                    "definition (line " +
                    std::to_string(at.line) + ") decides its stage (" +
                    StageOf(path) + "); this one changes no stage");
    }
    // Runs for repeated definitions as well, so a bad value in a later duplicate is still
    // reported.
    CheckFeatureValues(values_, element, path);
  }

  void OnNamelessFeature(const pugi::xml_node& element) override {
    CheckAttributes(element, kFeatureAttributes);
    // The XPath counts Feature descendants at any depth and leaves out the element itself. They
    // vanish along with it, so the message tells how many are lost.
    const std::size_t nested = element.select_nodes(".//Feature").size();
    // LastAttribute gives an empty handle when the attribute is absent. In an element already
    // known to be nameless, a handle that is set therefore means name="".
    const bool emptyName =
        static_cast<bool>(located::LastAttribute(element, "name"));
    std::string message =
        std::string("<Feature> ") +
        (emptyName ? "with an empty name" : "without a name") +
        " is dropped with everything inside it";
    // With 1 nested feature the message ends in "(1 nested feature)", with 2 in "(2 nested
    // features)", and with 0 nothing is added.
    if (nested != 0) {
      message += " (" + std::to_string(nested) + " nested feature" +
                 (nested == 1 ? "" : "s") + ")";
    }
    sink_.Add(document_.Offset(element), "nameless-feature", message);
  }

  void OnProperty(const pugi::xml_node& element,
                  const std::string& /*featurePath*/) override {
    // Only the attribute names are checked here; the path is left unnamed because the check does
    // not depend on it.
    CheckAttributes(element, kPropertyAttributes);
  }

  void OnNamelessProperty(const pugi::xml_node& element) override {
    CheckAttributes(element, kPropertyAttributes);
    sink_.Add(document_.Offset(element), "nameless-property",
              "<Property> without a name is skipped");
  }

  void OnIgnored(const pugi::xml_node& element, const pugi::xml_node& parent,
                 located::IgnoredReason reason) override {
    const std::string name = element.name();
    // The document node is no element and has no name to quote, so a parent of that type is worded
    // as the top level.
    const std::string where = parent.type() == pugi::node_document
                                  ? std::string("at the top level")
                                  : "inside " + Element(parent.name());
    // Each reason has its own rule name. Only an unknown element gets a spelling suggestion; a
    // misplaced one is spelled correctly and gets a hint about where it belongs.
    switch (reason) {
      case located::IgnoredReason::kUnknownElement:
        sink_.Add(document_.Offset(element), "unknown-element",
                  "unknown element " + Element(name) +
                      " is ignored with everything inside it" +
                      located::DidYouMean(name, kElementNames));
        break;
      case located::IgnoredReason::kRepeatedList:
        sink_.Add(document_.Offset(element), "ignored-list",
                  "a second " + Element(name) + " " + where +
                      " is ignored with everything inside it: only the "
                      "first is read");
        break;
      case located::IgnoredReason::kMisplaced:
        sink_.Add(document_.Offset(element), "misplaced-element",
                  Element(name) + " " + where +
                      " is ignored with everything inside it" +
                      PlacementHint(name));
        break;
    }
  }

 private:
  // Tests three of the element words by name. The last return serves what remains, and its text is
  // written for a Features list.
  static std::string PlacementHint(std::string_view name) {
    if (name == words::kFeatureElement) {
      return ": put it inside a <Features> list";
    }
    if (name == words::kPropertyElement) {
      return ": put it inside a <Properties> list";
    }
    if (name == words::kPropertiesElement) {
      return ": it belongs directly inside a <Feature>";
    }
    return ": a <Features> list belongs at the top or directly inside a "
           "<Feature>";
  }

  // The stage that the library's walk gave `path`.
  std::string StageOf(const std::string& path) const {
    // A path can be missing from the library's map when the two parsers read the text differently,
    // so the lookup falls back to "unknown" and assumes no entry.
    const auto& map = read_.stages;
    const auto it = map.find(path);
    return it == map.end() ? "unknown" : StageName(it->second);
  }

  // Reports names outside `known` and repeats of names inside it. An unknown name does not enter
  // `seen`, so giving it twice yields two unknown-attribute findings and no repeated-attribute.
  void CheckAttributes(const pugi::xml_node& element,
                       const std::vector<std::string_view>& known) {
    std::set<std::string> seen;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      const std::string name = attribute.name();
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        sink_.Add(document_.Offset(attribute), "unknown-attribute",
                  "attribute " + Quoted(name) + " on " +
                      Element(element.name()) + " is ignored" +
                      located::DidYouMean(name, known));
      } else if (!seen.insert(name).second) {
        sink_.Add(document_.Offset(attribute), "repeated-attribute",
                  "attribute " + Quoted(name) +
                      " is given again: this last occurrence counts, the "
                      "earlier one is dropped");
      }
    }
  }

  const located::LocatedDocument& document_;
  located::FindingSink& sink_;
  const qv::FeatureDocument& read_;  // the library's reading
  FeatureCheckContext values_;
  std::map<std::string, std::size_t> first_elements_;
};

// Features of this document that a disabled ancestor in it blocks: from
// the library's map, with the ancestor paths the resolution checks.
void CheckReachability(const qv::FeatureDocument& read,
                       const std::map<std::string, std::size_t>& located,
                       located::FindingSink& sink) {
  const auto& map = read.stages;
  for (const auto& [path, stage] : map) {
    // A feature that is Disabled itself needs no blocker to explain it, so only enabling stages
    // are looked at.
    if (!static_cast<bool>(stage)) continue;
    std::string blocker;
    qv::detail::ForEachAncestorPath(path, [&](std::string_view ancestor) {
      const auto it = map.find(ancestor);
      // An ancestor that this document does not hold does not block: both a map entry and a
      // Disabled stage are needed. With "A" Disabled and "A/B" enabled, the ancestor "A" becomes
      // the blocker of "A/B".
      if (it != map.end() && !static_cast<bool>(it->second)) {
        blocker = std::string(ancestor);
        return false;
      }
      return true;
    });
    if (blocker.empty()) continue;
    // The path comes from the library and the offset from the located walk. When the position
    // parser stopped before the element, there is no offset, and the finding is added without a
    // position instead of being lost.
    const auto at = located.find(path);
    sink.Add(at == located.end() ? std::nullopt
                                 : std::optional<std::size_t>(at->second),
             "unreachable-feature",
             "feature " + Quoted(path) + " is " + StageName(stage) +
                 " but its ancestor " + Quoted(blocker) +
                 " is Disabled in this document, so this document never "
                 "enables it");
  }
}

// Where the position parser reads the text differently from the library:
// what it mended to read on, and where it gave up, if it did.
void ReportPositionParser(const located::LocatedDocument& document,
                          const std::string& text, located::FindingSink& sink) {
  // Repairs are reported even when the parser reached the end, so this loop comes before the early
  // return.
  for (const located::TextRepair& repair : document.repairs()) {
    sink.Add(repair.offset, "position-parser",
             "the library reads this, but stricter XML tools do not: " +
                 repair.description);
  }
  if (document.complete()) return;
  // The parser reports where it gave up, inside a closing tag's name for a
  // mismatch: point at the tag itself.
  std::size_t offset = document.ErrorOffset();
  // Steps back to the closing tag, but only if no line break lies between it and the error. For a
  // B closing tag that starts at offset 3, with the error at 5 in its name, rfind gives 3. If no
  // line break follows, find gives npos, which is at least 5, and the finding moves to 3. After a
  // line break in between, the parser's own offset stays.
  const std::size_t tag = text.rfind("</", offset);
  if (tag != std::string::npos && text.find('\n', tag) >= offset) offset = tag;
  sink.Add(offset, "position-parser",
           std::string("the library reads this document, but the position "
                       "parser stops here (") +
               document.result().description() +
               "): later elements are not checked");
}

}  // namespace

std::vector<located::Finding> LintDocument(const DocumentInput& input,
                                           const LintSettings& settings) {
  // The library first: a document it refuses is an error, not a finding.
  const qv::FeatureDocument read =
      ReadRuntimeDocument(input, settings.platform);
  // Parses the same text again, this time for positions. The offsets taken from it refer to
  // input.text, which the sink also receives.
  const located::LocatedDocument document(input.text);
  // An empty node means that the depth is within the limit. Otherwise the lint stops with a
  // ToolError here, before the walk begins. No sink exists yet, so the line number is computed
  // directly from the offset.
  if (const pugi::xml_node deep = document.tooDeep()) {
    throw ToolError(
        input.label + ":" +
        std::to_string(LineOfOffset(input.text, document.Offset(deep))) +
        ": error: elements nested more than " +
        std::to_string(qv::kMaxDocumentDepth) +
        " levels deep as strict XML parsers read the document (the library "
        "reads it differently); lint cannot check it");
  }
  located::FindingSink sink(input.label, input.text);
  ReportPositionParser(document, input.text, sink);
  StructureVisitor visitor(document, sink, read, settings);
  // Fills first_elements(), which the next two checks use. Moving either of them above this call
  // would hand it an empty map.
  located::WalkLocated(document, visitor);
  CheckReachability(read, visitor.first_elements(), sink);
  CheckConfigurable(read, visitor.first_elements(), sink);
  CheckNames(document, input.text, sink);
  std::vector<located::Finding>& findings = sink.findings();
  // The checks ran one after another, so their findings are not yet in document order. The stable
  // sort keeps the order of the calls above for findings at the same position.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const located::Finding& a, const located::Finding& b) {
                     return std::tie(a.line, a.column) <
                            std::tie(b.line, b.column);
                   });
  // `findings` is a reference, so returning it plainly would copy the vector. The move takes the
  // contents out of the sink, which ends with this function anyway.
  return std::move(findings);
}

}  // namespace qvfm_tool::lint
