// The Python module: a constant for each feature name (str, or bytes for a
// name that is not UTF-8; the qvfm module takes either).
#include "generate/emitters.h"
#include "generate/literals.h"

namespace qvfm_tool::generate {

std::string PythonModuleText(const GenerateSettings& settings,
                             const std::vector<SourceFeature>& features,
                             const std::vector<std::string>& identifiers) {
  std::string text = "# " + OpeningLine(settings) +
                     "\n"
                     "# A constant for each feature name.\n";
  for (std::size_t i = 0; i < features.size(); ++i) {
    text += "\n# " + OriginComment(features[i]) + "\n";
    text += identifiers[i] + " = " + PythonLiteral(features[i].name) + "\n";
  }
  return text;
}

}  // namespace qvfm_tool::generate
