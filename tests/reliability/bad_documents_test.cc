// Documents and files no host should pass, each with a defined result and
// without a crash, a leak (the asan preset checks) or a hang: nesting far
// beyond the depth bound, a very large flat document, NUL bytes, invalid
// UTF-8, entity declarations and a billion-laughs attempt, every truncation
// of a document and a byte-order mark alone. The paths no host should pass
// are in bad_paths_posix_test.cc and src/documents/document_file_test.cc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/peak_memory.h"
#include "support/test_support.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;

// The names of the runtime document after initialising from `text`; the
// status is checked by the caller.
struct Outcome {
  int status;
  std::set<std::string> runtimeNames;
};

Outcome ReadDocument(const std::string& text) {
  ScopedManager library(text);
  Outcome outcome{library.status(), {}};
  if (library.status() == kStatusSuccess) {
    for (const auto& entry : library.impl().RuntimeFeatures()) {
      outcome.runtimeNames.insert(entry.first);
    }
  }
  return outcome;
}

// `levels` nested elements, alternately "Features" and "Feature", closed
// properly: a well-formed document whose only fault may be its depth.
std::string NestedDocument(int levels) {
  std::string text;
  for (int level = 0; level < levels; ++level) {
    text +=
        level % 2 == 0 ? "<Features>" : "<Feature name=\"n\" enabled=\"1\">";
  }
  for (int level = levels - 1; level >= 0; --level) {
    text += level % 2 == 0 ? "</Features>" : "</Feature>";
  }
  return text;
}

TEST(BadDocuments, OneMillionNestedLevelsAreRefused) {
  EXPECT_EQ(ReadDocument(NestedDocument(1'000'000)).status,
            kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

TEST(BadDocuments, DepthBoundIsExact) {
  // At the bound: 128 nested features, all read.
  const Outcome atBound = ReadDocument(NestedDocument(kMaxDocumentDepth));
  ASSERT_EQ(atBound.status, kStatusSuccess);
  EXPECT_EQ(atBound.runtimeNames.size(),
            static_cast<std::size_t>(kMaxDocumentDepth / 2));
  EXPECT_EQ(ReadDocument(NestedDocument(kMaxDocumentDepth + 1)).status,
            kStatusDocumentError);
  // Unclosed elements count as nesting too.
  std::string unclosed;
  for (int level = 0; level <= kMaxDocumentDepth; ++level) unclosed += "<a>";
  EXPECT_EQ(ReadDocument(unclosed).status, kStatusDocumentError);
}

// A flat document of about `megabytes` MiB; the test suite reads 4 MiB,
// and QVFM_LARGE_DOCUMENT_MB=50 measures the figure in docs/reliability.md.
TEST(BadDocuments, LargeFlatDocumentIsRead) {
  const char* const requested = std::getenv("QVFM_LARGE_DOCUMENT_MB");
  const long megabytes = requested != nullptr ? std::atol(requested) : 4;
  std::string text = "<Features>\n";
  int features = 0;
  while (text.size() < static_cast<std::size_t>(megabytes) << 20) {
    text += "<Feature name=\"Flat/Feature" + std::to_string(features++) +
            "\" enabled=\"1\" configurableInRelease=\"1\"/>\n";
  }
  text += "</Features>\n";
  const long before = PeakResidentMiB();
  const auto start = std::chrono::steady_clock::now();
  {
    ScopedManager library(text);
    ASSERT_EQ(library.status(), kStatusSuccess);
    EXPECT_EQ(library.impl().RuntimeFeatures().size(),
              static_cast<std::size_t>(features));
    EXPECT_TRUE(library.manager().IsFeatureEnabled(
        "Flat/Feature" + std::to_string(features - 1)));
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  std::cout << "[  large   ] " << text.size() / 1024 / 1024 << " MiB, "
            << features << " features: peak RSS " << PeakResidentMiB()
            << " MiB (" << before << " MiB before reading), " << seconds
            << " s\n";
}

struct TextCase {
  const char* label;
  std::string text;
  int status;
  std::set<std::string> runtimeNames;
};

void ExpectCases(const std::vector<TextCase>& cases) {
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome outcome = ReadDocument(c.text);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.runtimeNames, c.runtimeNames);
  }
}

// The reader stops at the first NUL byte: the document is what precedes
// it.
TEST(BadDocuments, NulBytesEndTheDocument) {
  ExpectCases({
      {"inside a value",
       "<Features><Feature name=\"a\0b\" enabled=\"1\"/></Features>"s,
       kStatusDocumentError,
       {}},
      {"inside a tag",
       "<Features><Feat\0ure name=\"a\"/></Features>"s,
       kStatusDocumentError,
       {}},
      {"after the root",
       "<Features><Feature name=\"a\" enabled=\"1\"/></Features>\0<x"s,
       kStatusSuccess,
       {"a"}},
      {"first byte",
       "\0<Features><Feature name=\"a\"/></Features>"s,
       kStatusSuccess,
       {}},
      {"UTF-16",
       "<\0F\0e\0a\0t\0u\0r\0e\0s\0/\0>\0"s,
       kStatusDocumentError,
       {}},
  });
}

// Names are bytes: nothing is validated or decoded.
TEST(BadDocuments, InvalidUtf8IsKeptByteForByte) {
  const std::string names[] = {"\xFF\xFE", "\xC0\x80", "\xED\xA0\x80",
                               "\x80lone", "cut\xE2\x82"};
  std::string features;
  for (const std::string& name : names) {
    features += "<Feature name=\"" + name +
                "\" enabled=\"1\" configurableInRelease=\"1\"/>";
  }
  ScopedManager library(Document(features));
  ASSERT_EQ(library.status(), kStatusSuccess);
  for (const std::string& name : names) {
    EXPECT_TRUE(library.manager().IsFeatureEnabled(name)) << name;
  }
  EXPECT_EQ(library.impl().RuntimeFeatures().size(), std::size(names));
}

// Declared entities are never expanded: a reference stays as written.
TEST(BadDocuments, EntityDeclarationsAreNotExpanded) {
  const std::string doctype =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE Features [\n"
      "  <!ENTITY inner \"Expanded\">\n"
      "  <!ENTITY outer \"&inner;&inner;\">\n"
      "  <!ENTITY external SYSTEM \"file:///etc/passwd\">\n"
      "]>\n";
  ExpectCases({
      {"internal and external entities",
       doctype + "<Features><Feature name=\"&outer;\" enabled=\"1\"/>"
                 "<Feature name=\"&external;\" enabled=\"1\"/></Features>",
       kStatusSuccess,
       {"&outer;", "&external;"}},
      {"predefined and numeric references still translate",
       doctype + "<Features><Feature name=\"a&amp;b&#x43;&#68;\"/></Features>",
       kStatusSuccess,
       {"a&bCD"}},
  });
}

TEST(BadDocuments, BillionLaughsStaysSmall) {
  std::string text =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE Features [\n"
      "  <!ENTITY lol \"lol\">\n";
  for (int level = 1; level <= 9; ++level) {
    text += "  <!ENTITY lol" + std::to_string(level) + " \"";
    for (int copy = 0; copy < 10; ++copy) {
      text += "&lol" +
              (level == 1 ? std::string() : std::to_string(level - 1)) + ";";
    }
    text += "\">\n";
  }
  text +=
      "]>\n<Features><Feature name=\"&lol9;\" enabled=\"1\">"
      "<Properties><Property name=\"p\" value=\"&lol9;&lol9;\"/>"
      "</Properties></Feature></Features>";
  ScopedManager library(text);
  ASSERT_EQ(library.status(), kStatusSuccess);
  EXPECT_EQ(library.impl().RuntimeFeatures().count("&lol9;"), 1u);
  const auto& properties = library.impl().FeatureProperties().at("&lol9;");
  ASSERT_EQ(properties.size(), 1u);
  EXPECT_EQ(properties[0].second, "&lol9;&lol9;");
}

// Every proper prefix of a document is refused; the empty one is no
// document at all.
TEST(BadDocuments, EveryTruncationIsRefused) {
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
      "<Features>\r\n\t<Feature name=\"A\" enabled=\"1\">"
      "<Properties><Property name=\"p\" value=\"v\"/></Properties>"
      "<Features><Feature name=\"B\" enabled=\"internal\"/></Features>"
      "</Feature>\r\n</Features>";
  const std::size_t declarationEnd = text.find("<Features>");
  for (std::size_t length = 1; length < text.size(); ++length) {
    SCOPED_TRACE("first " + std::to_string(length) + " bytes");
    const Outcome outcome = ReadDocument(text.substr(0, length));
    if (length >= declarationEnd - 2 && length <= declarationEnd) {
      // The declaration, whole, with or without the line end, declares
      // nothing and is no error.
      EXPECT_EQ(outcome.status, kStatusSuccess);
      EXPECT_TRUE(outcome.runtimeNames.empty());
    } else {
      EXPECT_EQ(outcome.status, kStatusDocumentError);
    }
  }
  EXPECT_EQ(ReadDocument("").status, kStatusSuccess);
  EXPECT_EQ(ReadDocument(text).runtimeNames,
            (std::set<std::string>{"A", "A/B"}));
}

TEST(BadDocuments, ByteOrderMark) {
  const std::string bom = "\xEF\xBB\xBF";
  ExpectCases({
      {"only a BOM", bom, kStatusSuccess, {}},
      {"a BOM and blanks", bom + " \r\n", kStatusSuccess, {}},
      {"a BOM before the document",
       bom + "<Features><Feature name=\"a\"/></Features>",
       kStatusSuccess,
       {"a"}},
      {"two BOMs", bom + bom + "<Features/>", kStatusDocumentError, {}},
      {"half a BOM", "\xEF\xBB", kStatusDocumentError, {}},
  });
}

}  // namespace
}  // namespace qv::testing
