// The C++17 header: for each feature a qv::Feature handle and its name as a
// std::string_view, in the chosen namespace.
#include "generate/emitters.h"
#include "generate/identifiers.h"
#include "generate/literals.h"

namespace qvfm_tool::generate {

// As in the C header, identifiers runs parallel to features. Each feature yields an origin
// comment, a handle and a string_view constant.
std::string CppHeaderText(const GenerateSettings& settings,
                          const std::vector<SourceFeature>& features,
                          const std::vector<std::string>& identifiers) {
  const std::string guard = IncludeGuard(settings.fileName);
  std::string text = "// " + OpeningLine(settings) +
                     "\n"
                     "// A handle (qv::Feature) and a name for each feature.\n"
                     "#ifndef " +
                     guard + "\n#define " + guard +
                     "\n\n"
                     "#include <string_view>\n\n"
                     "#include <qv/feature.h>\n\n";
  // An empty namespace setting leaves the declarations at global scope; the closing brace further
  // down depends on the same test, so the two must stay in step.
  if (!settings.nameSpace.empty()) {
    text += "namespace " + settings.nameSpace + " {\n\n";
  }
  for (std::size_t i = 0; i < features.size(); ++i) {
    // The handle and the name constant are built from this one expression, so they cannot
    // disagree.
    const std::string literal = CppNameExpression(features[i].name);
    text += "// " + OriginComment(features[i]) + "\n";
    // The leading colons look names up from the global scope, even if the chosen namespace
    // contains its own qv or std. Being inline lets several source files include the header and
    // share one handle.
    text +=
        "inline const ::qv::Feature " + identifiers[i] + "{" + literal + "};\n";
    text += "inline constexpr ::std::string_view " +
            NameConstant(identifiers[i]) + "{" + literal + "};\n";
  }
  if (!settings.nameSpace.empty()) {
    text += "\n}  // namespace " + settings.nameSpace + "\n";
  }
  return text + "\n#endif  // " + guard + "\n";
}

}  // namespace qvfm_tool::generate
