// The lint's position walk and the library's own walk must find the same
// features, properties and configurable marks in every document; otherwise
// the lint would point at elements the library reads differently. The XML
// Schema of feature documents must declare exactly the names the reader
// knows, and offer stage texts and platform words the reader reads as such.
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/document_input.h"
#include "cli/manager_setup.h"
#include "documents/builtin_document.h"
#include "documents/vocabulary.h"
#include "located/located_walk.h"

namespace qvfm_tool::located {
namespace {

// What the position walk finds, in the shape of the library's members.
struct LocatedContent : WalkVisitor {
  std::set<std::string> paths;
  std::map<std::string, std::vector<qv::FeatureProperty>> properties;
  std::set<std::string> marks;

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    // A set, so a path the walk meets twice counts once, as it does among the keys of the
    // library's stage map.
    paths.insert(path);
    // When the attribute is repeated, the last one counts. Only an empty value leaves the feature
    // unmarked: configurableInRelease="0" is still a mark, because the text is tested for being
    // empty and not for its meaning.
    const pugi::xml_attribute mark =
        LastAttribute(element, qv::vocabulary::kConfigurableAttribute);
    if (mark && *mark.value() != '\0') marks.insert(path);
  }
  void OnProperty(const pugi::xml_node& element,
                  const std::string& path) override {
    // Properties are appended in the order the walk meets them, and a path met again adds to the
    // same list. The lists are compared as vectors, so a difference in order fails the test as
    // well as a difference in content.
    properties[path].emplace_back(
        LastAttribute(element, qv::vocabulary::kNameAttribute).value(),
        LastAttribute(element, qv::vocabulary::kValueAttribute).value());
  }
};

// Compares both walks over `text` read as the runtime document.
void ExpectWalksAgree(const std::string& label, const std::string& text,
                      const std::string& platform) {
  SCOPED_TRACE(label + " on " + platform);
  // Only the library's reading is given the platform. The position walk has no such input, so the
  // results can agree on several platforms only if a feature that a platform filter turns off
  // still keeps its path, properties and mark in what the library read.
  const qv::FeatureDocument read =
      ReadRuntimeDocument(DocumentInput{label, text}, platform);
  const LocatedDocument document(text);
  // A fatal failure leaves only this helper, so the loops that call it still go on to their next
  // document.
  ASSERT_TRUE(document.complete()) << document.result().description();
  LocatedContent located;
  WalkLocated(document, located);

  std::set<std::string> libraryPaths;
  // Stages are left out of the comparison, since the position walk collects none; just the paths
  // are taken.
  for (const auto& [path, stage] : read.stages) libraryPaths.insert(path);
  EXPECT_EQ(located.paths, libraryPaths);
  EXPECT_EQ(located.marks,
            std::set<std::string>(read.configurableInRelease.begin(),
                                  read.configurableInRelease.end()));
  EXPECT_EQ(located.properties,
            (std::map<std::string, std::vector<qv::FeatureProperty>>(
                read.properties.begin(), read.properties.end())));
}

TEST(LintWalkAgreement, FixtureDocuments) {
  for (const auto& entry :
       std::filesystem::directory_iterator(QVFM_TOOL_FIXTURES)) {
    if (entry.path().extension() != ".xml") continue;
    const std::string name = entry.path().filename().string();
    // The library refuses it; the CLI cases check the message.
    if (name == "malformed.xml") continue;
    // Binary mode keeps line endings as they are in the file, so both walks get the same bytes on
    // a system that would otherwise translate them.
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    ExpectWalksAgree(name, text.str(), "linux");
  }
}

TEST(LintWalkAgreement, BuiltinDocumentOnEveryPlatform) {
  const std::string text = qv::detail::BuiltinDocumentText();
  // "darwin" is worth its place because it contains "win", and platform words are searched for
  // inside the platform name. The empty string stands for a platform without a name.
  for (const char* platform : {"linux", "win", "mac", "", "darwin"}) {
    ExpectWalksAgree("built-in", text, platform);
  }
}

// The format's corner cases, each a small document.
TEST(LintWalkAgreement, CornerCases) {
  // Among the cases are repeated <Features> blocks, the name A/B both written out and reached by
  // nesting, repeated or empty name attributes, elements outside their usual parent, and character
  // references in names and values. A failure is labelled with the position in this list, counted
  // from 0, so a case inserted in the middle renumbers those after it.
  const std::vector<std::string> documents = {
      "",
      // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one document
      "<Other/><Features><Feature name=\"A\" enabled=\"1\"/></Features>"
      "<Features><Feature name=\"B\"/></Features>",
      "<Features><Feature name=\"A\"><Features><Feature name=\"B\"/>"
      "</Features><Features><Feature name=\"C\"/></Features></Feature>"
      "</Features>",
      "<Features><Feature name=\"A/B\"/><Feature name=\"A\"><Features>"
      "<Feature name=\"B\"><Properties><Property name=\"p\" value=\"1\"/>"
      "</Properties></Feature></Features></Feature></Features>",
      "<Features><Feature name=\"A\" name=\"\"/><Feature name=\"\" "
      "configurableInRelease=\"1\"/><Feature name=\"N\" name=\"M\"/>"
      "</Features>",
      "<Features><Feature name=\"A\"><Feature name=\"Direct\"/><Property "
      "name=\"Loose\"/><Properties><Property name=\"x\"/><Property value="
      "\"nameless\"/><Property name=\"y\" value=\"a&amp;b&#x41;\"/>"
      "</Properties><Properties><Property name=\"late\"/></Properties>"
      "</Feature></Features>",
      "<Features><Feature name=\"Tab&#9;Name\" value=\"v&#10;w\" "
      "configurableInRelease=\"\"/><Feature name=\"Z\" "
      "configurableInRelease=\"0\"/></Features>",
      "<?xml version=\"1.0\"?><!-- c --><!DOCTYPE Features><Features>"
      "<Feature name=\"A\"><![CDATA[text]]><Properties><Property name=\"q\" "
      "value=\"line\r\nbreak\"/></Properties></Feature></Features>",
      // Leniencies of the library's reader that the position parser mends.
      "<Features><Feature name=\"A\"enabled=\"1\"><Features><Feature "
      "name=\"B\"/></Feat></></Root><Feature name=\"C\"/>",
  };
  for (std::size_t i = 0; i < documents.size(); ++i) {
    ExpectWalksAgree("corner case " + std::to_string(i), documents[i], "win");
  }
}

// What share/qvfm/feature-document.xsd declares.
struct SchemaVocabulary {
  // Element name -> the attributes its type declares.
  std::map<std::string, std::set<std::string>> attributes;
  // Simple type name -> its enumerated values.
  std::map<std::string, std::set<std::string>> enumerations;
};

SchemaVocabulary ReadSchema() {
  pugi::xml_document schema;
  const pugi::xml_parse_result parsed = schema.load_file(QVFM_SCHEMA_FILE);
  // The function returns a value, so a fatal assertion cannot be used here. If loading fails, the
  // root is an empty node, the loops below find nothing and the maps come back empty.
  EXPECT_TRUE(parsed) << parsed.description();
  const pugi::xml_node root = schema.child("xs:schema");
  SchemaVocabulary vocabulary;
  // The query finds named elements at any depth. The "xs:" prefix is matched as plain text, so a
  // schema written with another prefix would yield nothing.
  for (const pugi::xpath_node& element :
       root.select_nodes("//xs:element[@name]")) {
    const std::string type = element.node().attribute("type").value();
    // Indexing creates the entry even when no attribute follows, so an element without attributes
    // is still listed, with an empty set. Declarations that share a name add to one set.
    std::set<std::string>& names =
        vocabulary.attributes[element.node().attribute("name").value()];
    // Types are looked up among the direct children of the root. An element whose type is not
    // found there gets an empty node, and the loop over its attributes does nothing.
    const pugi::xml_node complexType =
        root.find_child_by_attribute("xs:complexType", "name", type.c_str());
    for (const pugi::xml_node& attribute :
         complexType.children("xs:attribute")) {
      names.insert(attribute.attribute("name").value());
    }
  }
  // A simple type gets an entry only with its first enumerated value, so looking up one without
  // any through at() throws.
  for (const pugi::xml_node& type : root.children("xs:simpleType")) {
    for (const pugi::xpath_node& value :
         type.select_nodes("xs:restriction/xs:enumeration")) {
      vocabulary.enumerations[type.attribute("name").value()].insert(
          value.node().attribute("value").value());
    }
  }
  return vocabulary;
}

namespace words = qv::vocabulary;

// A braced list of constants takes this overload, while a constant array takes the template below,
// which deduces its length. Both copy the views into strings, so the result compares directly with
// the sets read from the schema.
std::set<std::string> Words(std::initializer_list<std::string_view> list) {
  return std::set<std::string>(list.begin(), list.end());
}

template <std::size_t N>
std::set<std::string> Words(const std::string_view (&list)[N]) {
  return std::set<std::string>(std::begin(list), std::end(list));
}

TEST(SchemaAgreement, DeclaresExactlyTheNamesTheReaderKnows) {
  std::map<std::string, std::set<std::string>> known;
  for (const std::string_view element : words::kElements) {
    // Indexing alone adds the element with an empty set; the two elements that have attributes get
    // theirs just below.
    known[std::string(element)];
  }
  known[std::string(words::kFeatureElement)] = Words(words::kFeatureAttributes);
  known[std::string(words::kPropertyElement)] =
      Words({words::kNameAttribute, words::kValueAttribute});
  // Equality works both ways: a name the schema lacks fails the test just as one the reader does
  // not know.
  EXPECT_EQ(ReadSchema().attributes, known);
}

// The stage of feature "F" on `platform` for a one-feature document.
std::optional<qv::QVFeatureEnableStage> StageOf(const std::string& attributes,
                                                const std::string& platform) {
  const auto manager =
      MakeManager(DocumentInput{"schema", "<Features><Feature name=\"F\" " +
                                              attributes + "/></Features>"},
                  platform);
  const auto found = manager->RuntimeFeatures().find("F");
  // No value means the feature is missing from the runtime map, which is different from a feature
  // that is present with a Disabled stage.
  if (found == manager->RuntimeFeatures().end()) return std::nullopt;
  return found->second;
}

TEST(SchemaAgreement, OffersTheStageTextsTheReaderReads) {
  const SchemaVocabulary vocabulary = ReadSchema();
  std::set<std::string> expected = Words(words::kReleaseStageTexts);
  expected.insert(std::string(words::kInternalStageText));
  expected.insert(std::string(words::kPublicBetaStageText));
  expected.insert("0");  // offered to write Disabled plainly
  // This must hold before the loop, which goes through the expected texts: once the sets are
  // equal, each text the schema offers is tried too.
  ASSERT_EQ(vocabulary.enumerations.at("StageWord"), expected);
  for (const std::string& text : expected) {
    SCOPED_TRACE(text);
    const auto stage = StageOf("enabled=\"" + text + "\"", "linux");
    ASSERT_TRUE(stage.has_value());
    // Only enabled or disabled is checked, not which stage was read: "0" must convert to false and
    // every other text to true.
    EXPECT_EQ(static_cast<bool>(*stage), text != "0");
  }
  // The one value that passes the configuration filter.
  ASSERT_EQ(vocabulary.enumerations.at("ConfigWord"),
            Words({words::kReleaseConfig}));
  EXPECT_TRUE(*StageOf("enabled=\"1\" config=\"release\"", "linux"));
}

TEST(SchemaAgreement, OffersThePlatformWordsTheReaderMatches) {
  // The set is copied, because the vocabulary it comes from is a temporary that is gone after this
  // statement.
  const std::set<std::string> offered =
      ReadSchema().enumerations.at("PlatformWord");
  std::set<std::string> expected = Words(words::kPlatformWords);
  expected.insert(std::string(words::kAllPlatforms));
  EXPECT_EQ(offered, expected);
  for (const std::string& word : offered) {
    SCOPED_TRACE(word);
    const std::string attributes = "enabled=\"1\" platform=\"" + word + "\"";
    // "all" is tried with an empty platform name, which it must match too; any other word is tried
    // on the platform of that same name.
    EXPECT_TRUE(*StageOf(attributes, word == "all" ? "" : word));
    // A platform name that holds the word is searched, not compared.
    EXPECT_TRUE(*StageOf(attributes, "x" + word + "64"));
    // "other" must contain none of the platform words for this to hold; then only "all" leaves the
    // feature enabled.
    EXPECT_EQ(static_cast<bool>(*StageOf(attributes, "other")), word == "all");
  }
}

}  // namespace
}  // namespace qvfm_tool::located
