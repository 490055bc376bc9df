// The checks of one "Feature" element's attribute values: stage text, build
// filter, platform list and configurable mark.
#ifndef QVFM_TOOLS_LINT_FEATURE_CHECKS_H_
#define QVFM_TOOLS_LINT_FEATURE_CHECKS_H_

#include <string>

#include <pugixml.hpp>

#include "located/finding_sink.h"
#include "located/located_walk.h"

namespace qvfm_tool::lint {

struct FeatureCheckContext {
  const located::LocatedDocument& document;
  located::FindingSink& sink;
  // The platform given with --platform, or empty.
  std::string platform;
};

void CheckFeatureValues(const FeatureCheckContext& context,
                        const pugi::xml_node& element, const std::string& path);

}  // namespace qvfm_tool::lint

#endif  // QVFM_TOOLS_LINT_FEATURE_CHECKS_H_
