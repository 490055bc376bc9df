// How deep the library's XML reader nests the elements of a text: the
// reference the depth guard is checked against, by its unit test and by the
// documents fuzzer's oracle.
#ifndef QVFM_TESTS_SUPPORT_READER_DEPTH_H_
#define QVFM_TESTS_SUPPORT_READER_DEPTH_H_

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

namespace qv::testing {

// The element depth of a tree the reader built: attributes, text and
// comments are children of their element but no elements (their keys hold a
// '>', which no element name can).
inline int ElementDepth(const boost::property_tree::ptree& tree) {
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

// What the reader, with the library's flags, makes of `text`: the element
// depth of its tree, or nothing when it refuses the text. It recurses as
// deep as the text nests: give it texts a test's stack can hold.
inline std::optional<int> ReaderDepth(std::string_view text) {
  namespace xml = boost::property_tree::xml_parser;
  std::istringstream stream{std::string(text)};
  boost::property_tree::ptree tree;
  try {
    xml::read_xml(
        stream, tree,
        xml::no_concat_text | xml::no_comments | xml::trim_whitespace);
  } catch (const xml::xml_parser_error&) {
    return std::nullopt;
  }
  return ElementDepth(tree);
}

}  // namespace qv::testing

#endif  // QVFM_TESTS_SUPPORT_READER_DEPTH_H_
