#include "documents/node_blocks.h"

#include <string>

#include <gtest/gtest.h>

#include "documents/feature_document_walk.h"
#include "support/test_support.h"

namespace qv::detail {
namespace {

namespace rapidxml = boost::property_tree::detail::rapidxml;

struct WalkedBlocks {
  std::size_t taken = 0;
  std::size_t released = 0;
  std::size_t features = 0;
};

// Parses `text` with a ledger and walks it, releasing as the reader does.
WalkedBlocks ParseAndWalk(std::string text) {
  rapidxml::xml_document<char> parsed;
  NodeBlocks blocks(parsed);
  parsed.parse<rapidxml::parse_normalize_whitespace |
               rapidxml::parse_trim_whitespace>(text.data());
  blocks.Parsed();
  FeatureDocument document;
  WalkFeatureDocument(parsed, "win", document, &blocks);
  return {blocks.taken(), blocks.released(), document.stages.size()};
}

std::string Features(int count, const std::string& inside = "") {
  std::string features;
  for (int i = 0; i < count; ++i) {
    features += "<Feature name=\"F" + std::to_string(i) + "\" enabled=\"1\">" +
                inside + "</Feature>";
  }
  return features;
}

// The pool's chain of blocks is the one the ledger expects (else nothing
// would be released, silently): a walk over many blocks hands back all but
// the last few, whether the features sit side by side or below one area
// whose element stays in an early block.
TEST(NodeBlocksTest, TheWalkReleasesTheBlocksItPasses) {
  const WalkedBlocks flat = ParseAndWalk(testing::Document(Features(20000)));
  EXPECT_EQ(flat.features, 20000u);
  EXPECT_GT(flat.taken, 50u);
  EXPECT_GE(flat.released + 2, flat.taken);
  const WalkedBlocks nested = ParseAndWalk(testing::Document(
      "<Feature name=\"Area\" enabled=\"1\"><Features>" +
      Features(2000, "<Features>" + Features(5) + "</Features>") +
      "</Features></Feature>"));
  EXPECT_EQ(nested.features, 1u + 2000u + 2000u * 5u);
  EXPECT_GT(nested.taken, 20u);
  EXPECT_GE(nested.released + 3, nested.taken);
}

// A document within one block keeps it: the walk's features are in it.
TEST(NodeBlocksTest, TheBlockOfTheReachedFeatureIsKept) {
  const WalkedBlocks small = ParseAndWalk(testing::Document(Features(10)));
  EXPECT_EQ(small.features, 10u);
  EXPECT_LE(small.taken, 1u);
  EXPECT_EQ(small.released, 0u);
}

}  // namespace
}  // namespace qv::detail
