#include "depth_oracle.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "documents/document_depth.h"
#include "harness_check.h"
#include "qv/feature_manager.h"

namespace qv::fuzz {

namespace {

namespace xml = boost::property_tree::xml_parser;

// The element depth of a tree the reader built: attributes, text and
// comments are children of their element but no elements (their keys hold a
// '>', which no element name can).
int ElementDepth(const boost::property_tree::ptree& tree) {
  int deepest = 0;
  for (const auto& child : tree) {
    if (child.first == "<xmlattr>" || child.first == "<xmltext>" ||
        child.first == "<xmlcomment>") {
      continue;
    }
    deepest = std::max(deepest, 1 + ElementDepth(child.second));
  }
  return deepest;
}

// The depth of the reader's tree for `text`, or nothing when it refuses it.
std::optional<int> ReaderDepth(std::string_view text) {
  std::istringstream stream{std::string(text)};
  boost::property_tree::ptree tree;
  try {
    // The library reader's flags.
    xml::read_xml(
        stream, tree,
        xml::no_concat_text | xml::no_comments | xml::trim_whitespace);
  } catch (const xml::xml_parser_error&) {
    return std::nullopt;
  }
  return ElementDepth(tree);
}

}  // namespace

void CheckDepthGuard(std::string_view text) {
  const bool passed =
      !detail::FindDepthViolation(text, kMaxDocumentDepth).found;
  if (!passed && detail::FindDepthViolation(text, kOracleDepth).found) return;
  const std::optional<int> depth = ReaderDepth(text);
  const detail::ReaderNesting nesting = detail::MeasureNesting(text);
  QVFM_FUZZ_CHECK(nesting.parses == depth.has_value());
  if (!depth) return;
  QVFM_FUZZ_CHECK(nesting.depth == *depth);
  QVFM_FUZZ_CHECK(!passed || *depth <= kMaxDocumentDepth);
}

}  // namespace qv::fuzz
