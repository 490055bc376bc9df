// The library's reader against the property-tree reader it replaced
// (tests/support/tree_document_reader.h): every XML file of the source tree
// (fixtures, the built-in document, the fuzzers' seeds and regressions), a
// table of texts that reach each of the parser's errors and conversion
// rules, and the stream and file forms, each read both ways, must give the
// same FeatureDocument or the same error, message, file name and line.
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/builtin_document.h"
#include "documents/feature_document_reader.h"
#include "support/test_support.h"
#include "support/tree_document_reader.h"

namespace qv::testing {
namespace {

const char* const kPlatforms[] = {"win", "mac", "linux", ""};

// Every .xml file under the source tree's folders that hold documents.
std::vector<std::filesystem::path> XmlFiles() {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"data", "tests", "tools", "fuzz", "examples"}) {
    const std::filesystem::path root = SourcePath(folder);
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_regular_file() && entry.path().extension() == ".xml") {
        files.push_back(entry.path());
      }
    }
  }
  return files;
}

void ExpectSameOnEveryPlatform(const std::string& text,
                               const std::string& label,
                               const std::string& fileName = "") {
  for (const char* platform : kPlatforms) {
    EXPECT_EQ(CompareWithTreeReader(text, platform, fileName), "")
        << label << " on \"" << platform << "\"";
  }
}

TEST(ReaderDifferentialTest, EverySourceTreeDocumentAndItsFileForm) {
  const std::vector<std::filesystem::path> files = XmlFiles();
  // data/, tests/support/, tools/tests/fixtures/ and the fuzzers' folders.
  ASSERT_GE(files.size(), 25u);
  for (const std::filesystem::path& file : files) {
    const std::string path = file.string();
    const std::string text = ReadFile(path);
    ExpectSameOnEveryPlatform(text, path);
    EXPECT_EQ(OutcomeDifference(
                  OutcomeOf([&] {
                    return detail::ReadFeatureDocumentFile(path, "win");
                  }),
                  OutcomeOf([&] {
                    return ReadFeatureDocumentWithTree(text, "win", path);
                  })),
              "")
        << path << " read as a file";
  }
}

TEST(ReaderDifferentialTest, TheBuiltinDocument) {
  const std::string text = detail::BuiltinDocumentText();
  ASSERT_GT(text.size(), 1000u);
  ExpectSameOnEveryPlatform(text, "the built-in document");
  for (const char* platform : kPlatforms) {
    EXPECT_EQ(OutcomeDifference(
                  OutcomeOf([&] {
                    return detail::LoadCompileTimeFeatureFlags(platform);
                  }),
                  OutcomeOf([&] {
                    return ReadFeatureDocumentWithTree(text, platform);
                  })),
              "")
        << platform;
  }
}

// What the parser does with text, attributes and markup that the walk must
// not see differently, and every error the parser raises with these flags,
// with lines counted after it rewrote its buffer.
TEST(ReaderDifferentialTest, ConversionRulesAndErrors) {
  const std::string feature = R"(<Feature name="F" enabled="1"/>)";
  const std::string cases[] = {
      // Attribute values: references expanded, white space kept as written
      // (not condensed), a NUL from a character reference, other quotes.
      R"(<Features><Feature name="a&amp;b&lt;&gt;&quot;&apos;" enabled="1"/></Features>)",
      "<Features><Feature name=\"  a \t\n b  \" enabled=\"1\"/></Features>",
      R"(<Features><Feature name="x&#0;y" enabled="1"/><Feature name="x" enabled="1"/></Features>)",
      R"(<Features><Feature name='q"q' enabled='&#x31;'/></Features>)",
      R"(<Features><Feature name="&#1114111;&#x80;&#2048;&unknown;" enabled="1"/></Features>)",
      R"(<Features><Feature name = "F"  enabled = "1" ></Feature></Features>)",
      // Text, CDATA, comments, declarations, processing instructions,
      // DOCTYPE and unknown "<!" markup between the elements.
      "\xEF\xBB\xBF<?xml version=\"1.0\"?><!DOCTYPE Features [<!ENTITY e "
      "\"x\">]><!-- c --><?pi x?><Features> text <![CDATA[<Feature "
      "name=\"C\"/>]]><!-- <Feature name=\"D\"/> -->" +
          feature + "<!unknown>  \n\t  more &amp; text </Features>",
      "<![CDATA[top]]><Other/><Features>" + feature +
          "</Features><Features><Feature name=\"Second\"/></Features>",
      // Elements the walk must find first, by exact name, among others.
      "<Features><Feature name=\"A\"><Properties/><Properties><Property "
      "name=\"p\" value=\"1\"/></Properties><Feature name=\"X\"/><Features "
      "a=\"1\"><Feature name=\"B\" enabled=\"1\"/></Features><Features><Feature"
      " name=\"C\"/></Features></Feature><feature name=\"lower\"/><Features/>"
      "<Feature name=\"\"><Features><Feature name=\"N\"/></Features></Feature>"
      "</Features>",
      "<Features><Feature name=\"A\" enabled=\"1\" platform=\"win, mac\" "
      "config=\"release\" configurableInRelease=\"0\"><Properties><Property "
      "value=\"v\"/><Property name=\"p\"/><Property name=\"p\" name=\"q\" "
      "value=\"1\" value=\"2\"/></Properties></Feature></Features>",
      // Mismatched closing tags are accepted.
      "<Features><Feature name=\"A\" enabled=\"1\"></Other></Whatever>",
      // Errors, with text rewritten before them (condensed white space and
      // expanded references hide line feeds from the line count).
      "<Features>\n<Feature name=\"A\"\n",
      "<Features>\n a\n\n\n b &amp;\n\n c\n<Feature name=\"A\" "
      "enabled=\"1\"/\n",
      "<Features>\n<Feature name=\"&#xZZ;\"/>",
      "<Features>\n\n<Feature name=\"&#1114112;\"/></Features>",
      "<Features><Feature name=\"a\" enabled></Feature></Features>",
      "<Features><Feature name=a/></Features>",
      "<Features><Feature name=\"a/></Features>",
      "<Features><></Features>",
      "<Features>\n</Features\n x>",
      "text before",
      "<Features></Features>\ntrailing text",
      "<Features><!-- unterminated",
      "<Features><![CDATA[ unterminated",
      "<?xml version='1.0'",
      "<?pi unterminated",
      "<!DOCTYPE Features [ <!ELEMENT",
      "<!unknown",
      "<Features>\n\n<Feature name=\"A\">",
      std::string("<Features>\n") + '\0' + "<Feature name=\"A\"/></Features>",
      std::string("<Features><Feature name=\"A\" enabled=\"1\"/></Features>") +
          '\0' + "<<<",
      "",
      "   \n  ",
  };
  for (const std::string& text : cases) ExpectSameOnEveryPlatform(text, text);
  EXPECT_EQ(CompareWithTreeReader(cases[0], "win", "named.xml"), "");
}

TEST(ReaderDifferentialTest, NestingAtAndPastTheLimit) {
  for (const int levels : {kMaxDocumentDepth - 1, kMaxDocumentDepth,
                           kMaxDocumentDepth + 1, 5000}) {
    std::string text;
    for (int i = 0; i < levels; ++i) {
      text += "<Features>\n<Feature name=\"L" + std::to_string(i) +
              "\" enabled=\"1\">";
    }
    ExpectSameOnEveryPlatform(text, std::to_string(levels) + " levels");
    for (int i = 0; i < levels; ++i) text += "</Feature></Features>";
    ExpectSameOnEveryPlatform(text, std::to_string(levels) + " levels");
  }
}

// Documents whose nodes fill many of the parser's memory blocks, which the
// reader hands back as its walk passes them: an area whose ancestors sit in
// an early block while its features run over many later ones, deep chains
// crossing blocks, repeated paths, properties, marks and rejected features
// between them, and a document that fails to parse after many blocks.
TEST(ReaderDifferentialTest, DocumentsOverManyParserBlocks) {
  std::string areas;
  for (int area = 0; area < 20; ++area) {
    const std::string name = "Area" + std::to_string(area % 15);
    areas += "<Feature name=\"" + name + "\" enabled=\"" +
             (area % 4 == 3 ? "0" : "1") + "\"><Features>";
    for (int option = 0; option < 60; ++option) {
      areas +=
          "<Feature name=\"O" + std::to_string(option % 50) + "\"" +
          (option % 7 == 2 ? " platform=\"mac\"" : "") +
          (option % 11 == 4 ? " configurableInRelease=\"1\"" : "") +
          " enabled=\"" + (option % 5 == 1 ? "internal" : "1") + "\">" +
          (option % 9 == 0 ? "<Properties><Property name=\"P\" value=\"" +
                                 std::to_string(option) + "\"/></Properties>"
                           : "") +
          "<!-- between -->text</Feature>";
    }
    // A chain of ten levels, each with siblings around it.
    std::string chain;
    for (int level = 9; level >= 0; --level) {
      std::string siblings;
      for (int i = 0; i < 30; ++i) {
        siblings +=
            "<Feature name=\"S" + std::to_string(i) + "\" enabled=\"1\"/>";
      }
      chain = "<Feature name=\"C" + std::to_string(level) +
              "\" enabled=\"1\"><Features>" + siblings + chain + siblings +
              "</Features></Feature>";
    }
    areas += chain + "</Features></Feature>";
  }
  const std::string text = Document(areas);
  ASSERT_GT(text.size(), 400000u);  // some 3 MB of nodes
  // On a platform whose filter accepts some of the limited features.
  EXPECT_EQ(CompareWithTreeReader(text, "mac"), "");
  // One area holding all the others, and a broken end.
  EXPECT_EQ(CompareWithTreeReader(
                Document("<Feature name=\"All\" enabled=\"1\"><Features>" +
                         areas + "</Features></Feature>"),
                "mac"),
            "");
  EXPECT_EQ(
      CompareWithTreeReader(Document(areas + "<Feature name=\"X\">"), "mac"),
      "");
}

// A stream buffer that gives `text` a few bytes at a time and then fails.
class FailingBuffer : public std::streambuf {
 public:
  explicit FailingBuffer(std::string text) : text_(std::move(text)) {}

 protected:
  int_type underflow() override {
    if (at_ >= text_.size()) throw std::ios_base::failure("device failed");
    const std::size_t step = std::min<std::size_t>(3, text_.size() - at_);
    setg(&text_[at_], &text_[at_], &text_[at_] + step);
    at_ += step;
    return traits_type::to_int_type(text_[at_ - step]);
  }

 private:
  std::string text_;
  std::size_t at_ = 0;
};

TEST(ReaderDifferentialTest, StreamForms) {
  const std::string text = Document(
      R"(<Feature name="A" enabled="1"><Features><Feature name="B" enabled="internal"/></Features></Feature>)");
  const auto compare = [](auto&& makeStream) {
    auto library = makeStream();
    auto tree = makeStream();
    return OutcomeDifference(
        OutcomeOf([&] { return detail::ReadFeatureDocument(*library, "win"); }),
        OutcomeOf([&] { return ReadFeatureDocumentWithTree(*tree, "win"); }));
  };
  // From a position inside the stream; larger than one read block.
  EXPECT_EQ(compare([&] {
              auto stream = std::make_unique<std::istringstream>("<<<" + text);
              stream->seekg(3);
              return stream;
            }),
            "");
  std::string large = "<Features>";
  for (int i = 0; i < 3000; ++i) {
    large += "<Feature name=\"F" + std::to_string(i) + "\" enabled=\"1\"/>";
  }
  large += "</Features>";
  EXPECT_EQ(
      compare([&] { return std::make_unique<std::istringstream>(large); }), "");
  // A stream not good beforehand, and a buffer that fails: "read error".
  EXPECT_EQ(compare([&] {
              auto stream = std::make_unique<std::istringstream>(text);
              stream->setstate(std::ios::failbit);
              return stream;
            }),
            "");
  std::vector<std::unique_ptr<FailingBuffer>> buffers;
  EXPECT_EQ(compare([&] {
              buffers.push_back(std::make_unique<FailingBuffer>(text));
              return std::make_unique<std::istream>(buffers.back().get());
            }),
            "");
  std::istringstream failed(text);
  failed.setstate(std::ios::failbit);
  const ReadOutcome outcome =
      OutcomeOf([&] { return detail::ReadFeatureDocument(failed, "win"); });
  EXPECT_EQ(outcome.message, "read error");
}

}  // namespace
}  // namespace qv::testing
