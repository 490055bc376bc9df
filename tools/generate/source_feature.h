// A feature name as `qvfm generate` found it: where its first definition
// stands and what that definition says.
#ifndef QVFM_TOOLS_GENERATE_SOURCE_FEATURE_H_
#define QVFM_TOOLS_GENERATE_SOURCE_FEATURE_H_

#include <string>

namespace qvfm_tool::generate {

struct SourceFeature {
  std::string name;        // the full path, byte for byte
  std::string document;    // the document's label ("<built-in>" for it)
  unsigned long line = 0;  // 0 when the position parser did not reach it
  std::string stage;       // "Release", ...: the stage its text reads as
  std::string platform;    // its "platform" list as written, or empty
  std::string config;      // its "config" value as written, or empty
};

// The generated comment of `feature`, made safe by CommentText:
// runtime.xml:12, Internal, platform "mac"
std::string OriginComment(const SourceFeature& feature);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_SOURCE_FEATURE_H_
