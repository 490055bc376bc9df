// The position parser's own bound on nesting. It is stricter than the
// library's reader and skips some markup differently (a quoted '[' in a
// DOCTYPE, for one), so a document the library reads shallow can still nest
// deep for it; the walk over its tree recurses, so such a tree is refused.
#ifndef QVFM_TOOLS_LOCATED_NESTING_LIMIT_H_
#define QVFM_TOOLS_LOCATED_NESTING_LIMIT_H_

#include <pugixml.hpp>

namespace qvfm_tool::located {

// The first element, in document order, that lies more than `limit`
// elements deep in `document`, or an empty node. Iterative: any depth is
// safe to search.
pugi::xml_node FindTooDeepElement(const pugi::xml_node& document, int limit);

}  // namespace qvfm_tool::located

#endif  // QVFM_TOOLS_LOCATED_NESTING_LIMIT_H_
