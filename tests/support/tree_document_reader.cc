/*
 * Parses a feature document into a property tree, walks the tree into a FeatureDocument, and
 * compares that with what the library's reader gives. A text passes the depth check, then
 * read_xml, then TreeWalk, which carries the path and the acceptance of the parents down through
 * nested features. Failures leave as DocumentError; OutcomeOf catches it and stores it as data, so
 * that CompareWithTreeReader can compare errors as well as documents.
 */
#include "support/tree_document_reader.h"

#include <ios>
#include <sstream>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "documents/document_depth.h"
#include "documents/document_error.h"
#include "documents/feature_document_reader.h"
#include "documents/platform_filter.h"
#include "documents/vocabulary.h"

namespace qv::testing {

namespace {

namespace xml = boost::property_tree::xml_parser;
using PropertyTree = boost::property_tree::ptree;

// With no_concat_text, text becomes "<xmltext>" children instead of element data. The walk selects
// children by key, so it passes over them.
constexpr int kReadFlags =
    xml::no_concat_text | xml::no_comments | xml::trim_whitespace;

// The first child with `key`, or an empty tree: get_child() with a default
// for a single-key path.
const PropertyTree& ChildOrEmpty(const PropertyTree& node,
                                 const std::string& key) {
  // Callers keep the returned reference while they iterate, so the empty tree must outlive the
  // call. It is not deleted, which keeps it valid through static destruction too.
  static const PropertyTree* const kEmpty = new PropertyTree();
  const auto it = node.find(key);
  return it == node.not_found() ? *kEmpty : it->second;
}

const std::string kFeaturesKey(vocabulary::kFeaturesElement);
const std::string kPropertiesKey(vocabulary::kPropertiesElement);
const std::string kAttributesKey = "<xmlattr>";

class TreeWalk {
 public:
  TreeWalk(std::string_view platform, FeatureDocument& out)
      : platform_(platform), out_(out) {}

  // `element` is the node that holds a "Features" child, not that child itself. Children of the
  // list with another key are skipped.
  void FeatureList(const PropertyTree& element, const std::string& parentPath,
                   bool parentAccepted) {
    for (const auto& child : ChildOrEmpty(element, kFeaturesKey)) {
      if (child.first == vocabulary::kFeatureElement) {
        Feature(child.second, parentPath, parentAccepted);
      }
    }
  }

 private:
  void Feature(const PropertyTree& element, const std::string& parentPath,
               bool parentAccepted) {
    const PropertyTree& attributes = ChildOrEmpty(element, kAttributesKey);
    // A feature without attributes has no name and so no path; returning here drops the features
    // nested in it as well.
    if (attributes.empty()) return;
    std::string name;
    std::string stageText;
    std::string mark;
    bool configPassed = true;
    bool platformPassed = true;
    // Order does not matter, as nothing is decided until the loop ends. A missing config or
    // platform attribute leaves its check passed.
    for (const auto& attribute : attributes) {
      const std::string& key = attribute.first;
      const std::string& value = attribute.second.data();
      if (key == vocabulary::kNameAttribute) {
        name = value;
      } else if (key == vocabulary::kEnabledAttribute) {
        stageText = value;
      } else if (key == vocabulary::kConfigAttribute) {
        configPassed = value == vocabulary::kReleaseConfig;
      } else if (key == vocabulary::kPlatformAttribute) {
        platformPassed = detail::IsPlatformListAccepted(value, platform_);
      } else if (key == vocabulary::kConfigurableAttribute) {
        mark = value;
      }
    }
    if (name.empty()) return;
    // Acceptance is handed down, so one rejected feature disables everything below it, whatever
    // the nested features say themselves.
    const bool accepted = configPassed && platformPassed && parentAccepted;
    const std::string path = parentPath + name;
    // A rejected feature is still recorded, as disabled. try_emplace keeps the first entry for a
    // path: a later duplicate does not change the stage, though its mark and properties are still
    // added below.
    out_.stages.try_emplace(path, accepted ? QVFeatureEnableStage(stageText)
                                           : QVFeatureEnableStage(false));
    // The mark depends on neither acceptance nor the stage; the attribute's text only has to be
    // non-empty.
    if (!mark.empty()) out_.configurableInRelease.insert(path);
    for (const auto& child : ChildOrEmpty(element, kPropertiesKey)) {
      if (child.first == vocabulary::kPropertyElement) {
        Property(child.second, path);
      }
    }
    // The separator is added on the way down, so top-level paths have none: "Host" holding "Base"
    // gives "Host/Base".
    if (element.find(kFeaturesKey) != element.not_found()) {
      FeatureList(element, path + "/", accepted);
    }
  }

  void Property(const PropertyTree& element, const std::string& path) {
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
    // Repeated names are kept, in document order, and a property without a value is stored with an
    // empty one. The path gets an entry only once it has a named property.
    out_.properties[path].emplace_back(name, value);
  }

  // A view and a reference: the platform text and the document must outlive the walk.
  std::string_view platform_;
  FeatureDocument& out_;
};

std::string StageName(const QVFeatureEnableStage& stage) {
  return std::to_string(static_cast<int>(stage.getStage()));
}

std::string DocumentDifference(const FeatureDocument& library,
                               const FeatureDocument& tree) {
  if (library.stages.size() != tree.stages.size()) {
    return "stages: " + std::to_string(library.stages.size()) + " paths, " +
           "the tree reader's " + std::to_string(tree.stages.size());
  }
  // Only `a` is checked against its end. The size comparison above keeps `b` in range, so it has
  // to come first.
  for (auto a = library.stages.begin(), b = tree.stages.begin();
       a != library.stages.end(); ++a, ++b) {
    if (a->first != b->first || a->second.getStage() != b->second.getStage()) {
      return "stages: " + a->first + " " + StageName(a->second) +
             ", the tree reader's " + b->first + " " + StageName(b->second);
    }
  }
  if (library.configurableInRelease != tree.configurableInRelease) {
    return "configurable-in-release marks differ";
  }
  if (library.properties != tree.properties) return "properties differ";
  return "";
}

}  // namespace

FeatureDocument ReadFeatureDocumentWithTree(std::string_view text,
                                            std::string_view platform,
                                            const std::string& fileName) {
  // Must run before read_xml: the parser and the walk both recurse as deep as the elements nest.
  detail::CheckDocumentDepth(text, fileName);
  std::istringstream stream{std::string(text)};
  PropertyTree tree;
  try {
    xml::read_xml(stream, tree, kReadFlags);
  } catch (const xml::xml_parser_error& error) {
    // The reader named no file for a stream; the library names it.
    throw detail::DocumentError(error.message(), fileName, error.line());
  }
  FeatureDocument document;
  // read_xml makes the root element a child of the tree it fills, so the walk starts at the tree
  // itself. A well-formed text with another root gives an empty document, not an error.
  TreeWalk(platform, document).FeatureList(tree, "", true);
  return document;
}

FeatureDocument ReadFeatureDocumentWithTree(std::istream& stream,
                                            std::string_view platform) {
  // The reads below go straight to the buffer, which ignores this flag; the caller's stream keeps
  // it cleared.
  stream.unsetf(std::ios::skipws);
  std::string content;
  try {
    char chunk[16384];
    for (;;) {
      const std::streamsize got = stream.rdbuf()->sgetn(chunk, sizeof chunk);
      if (got <= 0) break;
      content.append(chunk, static_cast<std::size_t>(got));
    }
  } catch (const std::ios_base::failure&) {
    throw detail::DocumentError("read error", "", 0);
  }
  // Reading through the buffer sets no state bits, not even eofbit at the end. This therefore
  // reports a stream that had failed before the call, such as a file that did not open.
  if (!stream.good()) throw detail::DocumentError("read error", "", 0);
  return ReadFeatureDocumentWithTree(content, platform);
}

ReadOutcome OutcomeOf(const std::function<FeatureDocument()>& read) {
  ReadOutcome outcome;
  try {
    outcome.document = read();
    // Set after the read, so an exception leaves `parsed` false and the document empty.
    outcome.parsed = true;
  } catch (const detail::DocumentError& error) {
    outcome.message = error.message();
    outcome.fileName = error.file();
    outcome.line = error.line();
  }
  return outcome;
}

std::string OutcomeDifference(const ReadOutcome& library,
                              const ReadOutcome& tree) {
  if (library.parsed && tree.parsed) {
    return DocumentDifference(library.document, tree.document);
  }
  const auto describe = [](const ReadOutcome& outcome) {
    if (outcome.parsed) return std::string("a document");
    return "\"" + outcome.message + "\" in \"" + outcome.fileName +
           "\" at line " + std::to_string(outcome.line);
  };
  // Reached when at least one reader failed. Two failures must agree in message, file name and
  // line; a failure against a document always differs.
  if (library.parsed != tree.parsed || library.message != tree.message ||
      library.fileName != tree.fileName || library.line != tree.line) {
    return describe(library) + ", the tree reader's " + describe(tree);
  }
  return "";
}

std::string CompareWithTreeReader(std::string_view text,
                                  std::string_view platform,
                                  const std::string& fileName) {
  // OutcomeOf runs each lambda before it returns, so capturing the arguments by reference is
  // enough.
  return OutcomeDifference(
      OutcomeOf([&] {
        return detail::ReadFeatureDocument(text, platform, fileName);
      }),
      OutcomeOf([&] {
        return ReadFeatureDocumentWithTree(text, platform, fileName);
      }));
}

}  // namespace qv::testing
