// The call shapes that pass a feature name, one row each: what the scanner
// reports for the argument, and what it must not report.
#include "refs/reference_scanner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvfm_tool::refs {
namespace {

// "FUNCTION literal VALUE", "FUNCTION identifier NAME", "FUNCTION dynamic
// SPELLING", with "attribute " before attribute lookups.
std::vector<std::string> References(const std::string& source,
                                    std::vector<std::string> wrappers = {}) {
  std::vector<std::string> found;
  for (const SourceReference& reference :
       ScanSource(source, ScanSettings{std::move(wrappers)}).references) {
    const char* kind = reference.argument == ArgumentKind::kLiteral ? "literal"
                       : reference.argument == ArgumentKind::kIdentifier
                           ? "identifier"
                           : "dynamic";
    found.push_back(
        (reference.kind == ReferenceKind::kAttribute ? "attribute " : "") +
        reference.function + " " + kind + " " + reference.value);
  }
  return found;
}

struct ScanCase {
  const char* shape;
  std::string source;
  std::vector<std::string> references;
};

class ReferenceShapeTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ReferenceShapeTest, ReportsTheNameArgument) {
  EXPECT_EQ(References(GetParam().source, {"AppFlag"}), GetParam().references)
      << GetParam().shape;
}

const ScanCase kShapes[] = {
    {"a member call",
     "m->IsFeatureEnabled(\"A/B\");",
     {"IsFeatureEnabled literal A/B"}},
    {"each query",
     "GetFeatureStage(\"A\"); GetFeatureProperties(\"B\", out); "
     "SetFeatureEnabled(\"C\", true);",
     {"GetFeatureStage literal A", "GetFeatureProperties literal B",
      "SetFeatureEnabled literal C"}},
    {"a call split over lines",
     "IsFeatureEnabled(\n  \"A\"\n)",
     {"IsFeatureEnabled literal A"}},
    {"adjacent literals are joined",
     "IsFeatureEnabled(\"Atlas/\" u8\"Relief\")",
     {"IsFeatureEnabled literal Atlas/Relief"}},
    {"a raw string",
     "IsFeatureEnabled(R\"x(A\"B)x\")",
     {"IsFeatureEnabled literal A\"B"}},
    {"an escape",
     "IsFeatureEnabled(\"A\\057B\")",
     {"IsFeatureEnabled literal A/B"}},
    {"an identifier",
     "IsFeatureEnabled(kRelief)",
     {"IsFeatureEnabled identifier kRelief"}},
    {"a qualified identifier",
     "IsFeatureEnabled(flags::kRelief)",
     {"IsFeatureEnabled identifier kRelief"}},
    {"a dynamic argument",
     "IsFeatureEnabled(prefix + \"/x\")",
     {"IsFeatureEnabled dynamic prefix + \"/x\""}},
    {"a declaration is no reference",
     "virtual bool IsFeatureEnabled(const std::string& name) = 0;\n"
     "bool IsFeatureEnabled(std::string_view name) override;",
     {}},
    {"attribute lookups are attribute names",
     "GetFeatureAttributeInt(\"Seconds\", 5); GetFeatureAttribute(\"Colour\", "
     "\"\");",
     {"attribute GetFeatureAttributeInt literal Seconds",
      "attribute GetFeatureAttribute literal Colour"}},
    {"qv::Feature constructions",
     "qv::Feature kA(\"A\"); static const qv::Feature kB{\"B\"}; "
     "auto c = qv::Feature(\"C\"); qv::Feature kD = \"D\";",
     {"qv::Feature literal A", "qv::Feature literal B", "qv::Feature literal C",
      "qv::Feature literal D"}},
    {"a Feature of another namespace is not one",
     "other::Feature kA(\"A\"); void f(const qv::Feature& f);",
     {}},
    {"a wrapper's first string argument",
     "AppFlag(ctx, 3, \"A\", \"B\")",
     {"AppFlag literal A"}},
    {"a wrapper without a string argument",
     "AppFlag(name)",
     {"AppFlag identifier name"}},
    {"a nested call is found too",
     "IsFeatureEnabled(Pick(GetFeatureStage(\"A\")))",
     {"IsFeatureEnabled dynamic Pick(GetFeatureStage(\"A\"))",
      "GetFeatureStage literal A"}},
    {"a call inside a macro body",
     "#define RELIEF_ON qv::IsFeatureEnabled(\"Atlas/Relief\")\n",
     {"IsFeatureEnabled literal Atlas/Relief"}},
    {"an unclosed call is no reference", "IsFeatureEnabled(\"A\"", {}},
    {"an argument too long to read is dynamic",
     "IsFeatureEnabled(" + std::string(300, '(') + "\"A\"",
     {"IsFeatureEnabled dynamic " + std::string(80, '(') + "... ..."}},
    {"comments and strings hide calls",
     "// IsFeatureEnabled(\"A\")\nconst char* s = "
     "\"IsFeatureEnabled(\\\"B\\\")\";",
     {}},
};

INSTANTIATE_TEST_SUITE_P(Shapes, ReferenceShapeTest,
                         testing::ValuesIn(kShapes));

TEST(ReferenceScannerTest, StringConstantsOfTheFile) {
  const std::string source =
      "constexpr char kA[] = \"A\";\n"
      "constexpr std::string_view kB = \"B\" \"2\";\n"
      "static const std::string kC = \"C\";\n"
      "inline constexpr const char* kD{\"D\"};\n"
      "#define E_NAME \"E\"\n"
      "#define F_NAME(x) \"F\"\n"
      "std::string notConstant = \"G\";\n"
      "void f(const char* name = \"H\");\n"
      "constexpr int kNumber = 3;\n";
  std::vector<std::string> constants;
  for (const StringConstant& constant : ScanSource(source, {}).constants) {
    constants.push_back(constant.name + "=" + constant.value);
  }
  EXPECT_EQ(constants, (std::vector<std::string>{"kA=A", "kB=B2", "kC=C",
                                                 "kD=D", "E_NAME=E"}));
}

}  // namespace
}  // namespace qvfm_tool::refs
