// The C header: a string-literal macro for each feature name.
#include "generate/emitters.h"
#include "generate/literals.h"

namespace qvfm_tool::generate {

// Entry i of identifiers names features[i], so both lists must have the same length and order. The
// macros follow the order of features.
std::string CHeaderText(const GenerateSettings& settings,
                        const std::vector<SourceFeature>& features,
                        const std::vector<std::string>& identifiers) {
  const std::string guard = IncludeGuard(settings.fileName);
  std::string text = "/* " + OpeningLine(settings) +
                     " */\n"
                     "/* A string-literal macro for each feature name. */\n"
                     "#ifndef " +
                     guard + "\n#define " + guard + "\n\n";
  for (std::size_t i = 0; i < features.size(); ++i) {
    text += "/* " + OriginComment(features[i]) + " */\n";
    // The macro expands to a quoted literal, so C code can join it to neighboring literals at
    // compile time.
    text += "#define " + identifiers[i] + " " +
            CStringLiteral(features[i].name) + "\n";
  }
  return text + "\n#endif /* " + guard + " */\n";
}

}  // namespace qvfm_tool::generate
