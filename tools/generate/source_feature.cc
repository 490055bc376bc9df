/*
 * Joins a feature's fields into one line, leaving out a line number of 0 and an empty platform or
 * config.
 */
#include "generate/source_feature.h"

#include "generate/literals.h"

namespace qvfm_tool::generate {

std::string OriginComment(const SourceFeature& feature) {
  std::string text = feature.document;
  if (feature.line != 0) text += ":" + std::to_string(feature.line);
  text += ", " + feature.stage;
  if (!feature.platform.empty()) {
    text += ", platform \"" + feature.platform + "\"";
  }
  if (!feature.config.empty()) text += ", config \"" + feature.config + "\"";
  // Escaped after joining, so every field is covered.
  return CommentText(text);
}

}  // namespace qvfm_tool::generate
