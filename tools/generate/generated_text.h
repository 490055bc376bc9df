// The text of a generated file: every feature name of the documents as a
// constant of the chosen language. The text depends on nothing but the
// arguments (features sorted by name, no time stamp), so it can be checked
// in and diffed.
#ifndef QVFM_TOOLS_GENERATE_GENERATED_TEXT_H_
#define QVFM_TOOLS_GENERATE_GENERATED_TEXT_H_

#include <string>
#include <vector>

#include "generate/output_format.h"
#include "generate/source_feature.h"

namespace qvfm_tool::generate {

struct GenerateSettings {
  OutputFormat format = OutputFormat::kCpp;
  std::string prefix;     // checked by CheckPrefix
  std::string nameSpace;  // C++ only, checked by CheckNamespace; empty: global
  std::string fileName;   // the output's file name, for the include guard
  std::vector<std::string> documents;  // labels, for the opening comment
};

// `features` sorted by name, each name once. Throws ToolError (exit 2) when
// two names collide (see AssignIdentifiers).
std::string GeneratedText(const GenerateSettings& settings,
                          const std::vector<SourceFeature>& features);

// The include guard of a header called `fileName`: QVFM_GENERATED_ and the
// name's words ("feature-names.h" -> QVFM_GENERATED_FEATURE_NAMES_H_).
std::string IncludeGuard(const std::string& fileName);

}  // namespace qvfm_tool::generate

#endif  // QVFM_TOOLS_GENERATE_GENERATED_TEXT_H_
