// The lint's position walk and the library's own walk must find the same
// features, properties and configurable marks in every document; otherwise
// the lint would point at elements the library reads differently.
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/document_input.h"
#include "cli/manager_setup.h"
#include "documents/builtin_document.h"
#include "documents/vocabulary.h"
#include "lint/located_walk.h"

namespace qvfm_tool::lint {
namespace {

// What the position walk finds, in the shape of the library's members.
struct LocatedContent : WalkVisitor {
  std::set<std::string> paths;
  std::map<std::string, std::vector<qv::FeatureProperty>> properties;
  std::set<std::string> marks;

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    paths.insert(path);
    const pugi::xml_attribute mark =
        LastAttribute(element, qv::vocabulary::kConfigurableAttribute);
    if (mark && *mark.value() != '\0') marks.insert(path);
  }
  void OnProperty(const pugi::xml_node& element,
                  const std::string& path) override {
    properties[path].emplace_back(
        LastAttribute(element, qv::vocabulary::kNameAttribute).value(),
        LastAttribute(element, qv::vocabulary::kValueAttribute).value());
  }
};

// Compares both walks over `text` read as the runtime document.
void ExpectWalksAgree(const std::string& label, const std::string& text,
                      const std::string& platform) {
  SCOPED_TRACE(label + " on " + platform);
  const qv::FeatureDocument read =
      ReadRuntimeDocument(DocumentInput{label, text}, platform);
  const LocatedDocument document(text);
  ASSERT_TRUE(document.complete()) << document.result().description();
  LocatedContent located;
  WalkLocated(document, located);

  std::set<std::string> libraryPaths;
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
    std::ifstream file(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    ExpectWalksAgree(name, text.str(), "linux");
  }
}

TEST(LintWalkAgreement, BuiltinDocumentOnEveryPlatform) {
  const std::string text = qv::detail::BuiltinDocumentText();
  for (const char* platform : {"linux", "win", "mac", "", "darwin"}) {
    ExpectWalksAgree("built-in", text, platform);
  }
}

// The format's corner cases, each a small document.
TEST(LintWalkAgreement, CornerCases) {
  const std::vector<std::string> documents = {
      "",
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

}  // namespace
}  // namespace qvfm_tool::lint
