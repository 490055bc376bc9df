// The walk that turns a parsed feature document into a FeatureDocument, with
// its build-configuration and platform filters.
#ifndef QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_
#define QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_

#include <string_view>

#include <boost/property_tree/detail/rapidxml.hpp>

#include "documents/feature_document.h"
#include "documents/node_blocks.h"

namespace qv::detail {

// A node of the parser's document.
using XmlNode = boost::property_tree::detail::rapidxml::xml_node<char>;

// Adds what the parsed document `root` (the document node: the root element
// is its child) declares for `platform` to `out`: paths already in
// out.stages keep their stage, marks and properties add to what is there.
// With `blocks` (the ledger of the parse of `root`), the blocks of nodes the
// walk has passed are released as it goes: `root` is unusable afterwards.
void WalkFeatureDocument(const XmlNode& root, std::string_view platform,
                         FeatureDocument& out, NodeBlocks* blocks = nullptr);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_FEATURE_DOCUMENT_WALK_H_
