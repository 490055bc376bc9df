// Reading documents from files on every platform: UTF-8 path names, the
// platform's own path spelling (drive letters and backslashes on Windows),
// the same bytes in CR LF and LF documents, and paths that name no regular
// file.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "documents/document_path.h"
#include "support/test_support.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr char kDocument[] =
    "<?xml version=\"1.0\"?>\n"
    "<Features>\n"
    "  <Feature name=\"A\" enabled=\"1\" configurableInRelease=\"1\">\n"
    "    <Properties><Property name=\"p\" value=\"v\"/></Properties>\n"
    "    <Features>\n"
    "      <Feature name=\"B\" enabled=\"1\" configurableInRelease=\"1\"/>\n"
    "    </Features>\n"
    "  </Feature>\n"
    "  <Feature name=\"C\" enabled=\"0\" configurableInRelease=\"1\"/>\n"
    "</Features>\n";

std::string WithCrLf(const std::string& text) {
  std::string result;
  for (const char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

// A folder of its own for each test, removed afterwards.
class DocumentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("qvfm_files_" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    DeinitFeatureManager();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Writes `content` to the file `utf8Name` in the test's folder and returns
  // the file's full path as UTF-8 text in the platform's own spelling.
  std::string Write(const std::string& utf8Name, const std::string& content) {
    std::ofstream(folder_ / DocumentPath(utf8Name), std::ios::binary)
        << content;
    return InFolder(utf8Name);
  }

  // The full path of `utf8Name` in the test's folder, as UTF-8 text in the
  // platform's own spelling.
  std::string InFolder(const std::string& utf8Name) const {
    fs::path path = folder_ / DocumentPath(utf8Name);
    const auto text = path.make_preferred().u8string();
    return std::string(text.begin(), text.end());
  }

  // What the library reads from the file `path`: the stage of each of the
  // document's features and the properties of "A".
  static std::string ReadFrom(const std::string& path) {
    EXPECT_EQ(InitFeatureManager(path, "win", ""), kStatusSuccess) << path;
    if (!IsFeatureManagerInitialized()) return "not initialised";
    IFeatureManager& features = *GetFeatureManager();
    std::string result;
    for (const char* name : {"A", "A/B", "C", "Late"}) {
      result.append(name).append("=");
      result.append(std::to_string(features.GetFeatureStage(name))).append(" ");
    }
    std::vector<FeatureProperty> properties;
    features.GetFeatureProperties("A", properties);
    for (const auto& [name, value] : properties) {
      result.append(name).append(":").append(value).append(" ");
    }
    DeinitFeatureManager();
    return result;
  }

  fs::path folder_;
};

const std::string kExpected = "A=3 A/B=3 C=0 Late=0 p:v ";

TEST_F(DocumentFiles, NonAsciiNamesOpen) {
  // Latin, Greek, CJK and a character beyond the Basic Multilingual Plane.
  for (const std::string name :
       {"caf\xC3\xA9.xml", "\xCE\xB1\xCE\xB2.xml",
        "\xE6\x96\x87\xE6\xA1\xA3 features.xml", "\xF0\x9F\x9A\xA9.xml"}) {
    EXPECT_EQ(ReadFrom(Write(name, kDocument)), kExpected) << name;
  }
}

TEST_F(DocumentFiles, NonAsciiFolderOpens) {
  fs::create_directories(folder_ / DocumentPath("\303\274ber"));
  EXPECT_EQ(ReadFrom(Write("\303\274ber/features.xml", kDocument)), kExpected);
}

TEST_F(DocumentFiles, CrLfDocumentReadsLikeLf) {
  const std::string lf = Write("lf.xml", kDocument);
  const std::string crlf = Write("crlf.xml", WithCrLf(kDocument));
  EXPECT_EQ(ReadFrom(lf), kExpected);
  EXPECT_EQ(ReadFrom(crlf), kExpected);
}

// A byte that a text-mode read on Windows would take for the end of file.
TEST_F(DocumentFiles, CtrlZInsideTheDocumentIsNoEnd) {
  const std::string path =
      Write("ctrl_z.xml",
            "<Features><!-- \x1A -->"
            "<Feature name=\"Late\" enabled=\"1\" configurableInRelease=\"1\"/>"
            "</Features>");
  EXPECT_EQ(ReadFrom(path), "A=0 A/B=0 C=0 Late=3 ");
}

TEST_F(DocumentFiles, MissingFileAndFolderAreDocumentErrors) {
  EXPECT_EQ(InitFeatureManager(InFolder("missing.xml"), "win", ""),
            kStatusDocumentError);
  EXPECT_EQ(InitFeatureManager(InFolder("."), "win", ""), kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

// Devices open and read as empty or wait for input, but are no documents.
TEST_F(DocumentFiles, DevicesAreDocumentErrors) {
#if defined(_WIN32)
  // Windows finds these names in every folder; "aux.xml" is AUX too.
  for (const std::string& device :
       {std::string("NUL"), std::string("nul"), std::string("\\\\.\\NUL"),
        InFolder("NUL"), InFolder("aux.xml")}) {
#else
  for (const std::string device : {"/dev/null", "/dev/zero"}) {
#endif
    EXPECT_EQ(InitFeatureManager(device, "win", ""), kStatusDocumentError)
        << device;
    EXPECT_FALSE(IsFeatureManagerInitialized());
  }
}

#if defined(_WIN32)
// Windows spells one file in several ways; each opens the same document.
TEST_F(DocumentFiles, WindowsPathSpellingsOpen) {
  const std::string path = Write("spelled.xml", kDocument);
  ASSERT_GE(path.size(), 3u);
  ASSERT_EQ(path[1], ':') << "expected a drive letter: " << path;
  std::string forward = path;
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  std::string lowerDrive = path;
  lowerDrive[0] = static_cast<char>(std::tolower(lowerDrive[0]));
  for (const std::string& spelling : {path, forward, lowerDrive}) {
    EXPECT_EQ(ReadFrom(spelling), kExpected) << spelling;
  }
}
#endif

}  // namespace
}  // namespace qv
