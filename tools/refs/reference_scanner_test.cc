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
std::vector<std::string> References(
    const std::string& source, const std::vector<std::string>& wrappers = {}) {
  // The generated handles pointer keeps its null default, so the references can only come from
  // query calls, qv::Feature constructions and the wrappers passed in.
  ScanSettings settings;
  for (const std::string& spec : wrappers) {
    std::string why;
    // The entry is appended first because ParseWrapper fills it in place. A spec that fails to
    // parse marks the test failed but does not stop it, and its entry stays in the list for the
    // scan.
    settings.wrappers.emplace_back();
    EXPECT_TRUE(ParseWrapper(spec, settings.wrappers.back(), why)) << spec;
  }
  std::vector<std::string> found;
  // Binding the loop to the member keeps the whole temporary FileScan alive until the loop ends.
  for (const SourceReference& reference :
       ScanSource(source, settings).references) {
    const char* kind = reference.argument == ArgumentKind::kLiteral ? "literal"
                       : reference.argument == ArgumentKind::kIdentifier
                           ? "identifier"
                           : "dynamic";
    // The prefix is "attribute " or empty, so a literal A/B passed to IsFeatureEnabled becomes
    // "IsFeatureEnabled literal A/B". Offsets and pieces are left out, so the rows do not check
    // them.
    found.push_back(
        (reference.kind == ReferenceKind::kAttribute ? "attribute " : "") +
        reference.function + " " + kind + " " + reference.value);
  }
  // The scanner's order is kept and compared: in the nested call row, the outer IsFeatureEnabled
  // must come before the GetFeatureStage inside its argument.
  return found;
}

// One row of the table. The source is a std::string, not a char pointer, because one row builds
// its text from 300 repeated parentheses.
struct ScanCase {
  const char* shape;
  std::string source;
  // In the order reported. An empty list means that the source must yield no reference at all.
  std::vector<std::string> references;
};

class ReferenceShapeTest : public testing::TestWithParam<ScanCase> {};

TEST_P(ReferenceShapeTest, ReportsTheNameArgument) {
  // Every row is scanned with all four wrappers, so a new row that uses one of these names for
  // something else gets extra references. "Check:2" counts from 1 and reads the second argument:
  // Check(ctx, "A") gives A, while Check("x") has no second argument and gives nothing.
  EXPECT_EQ(References(GetParam().source,
                       {"AppFlag", "Check:2", "IsOnT", "Ns::IsOn"}),
            GetParam().references)
      << GetParam().shape;
}

// Sources are escaped once for this file and once for the scanned code: "A\\057B" reaches the
// scanner as A\057B, whose octal 057 is 47, the slash, hence A/B. A dynamic value is a shortened
// spelling when the argument is long: 300 open parentheses are expected back as 80 followed by
// dots. Rows that expect an empty list matter as much as the others, since they pin down what must
// stay unreported, such as declarations, comments and unclosed calls.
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
    {"a wrapper's first argument by default",
     "AppFlag(\"A\", \"B\"); AppFlag(ctx, \"C\")",
     {"AppFlag literal A", "AppFlag identifier ctx"}},
    {"a wrapper's argument named by its index",
     "Check(ctx, \"A\"); Check(\"x\")",
     {"Check literal A"}},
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
    {"the C interface",
     "qvfm_is_enabled(\"A\", 1); qvfm_get_stage(kB, n); "
     "qvfm_get_attribute_int(\"C\", 1, 0);",
     {"qvfm_is_enabled literal A", "qvfm_get_stage identifier kB",
      "attribute qvfm_get_attribute_int literal C"}},
    {"a template call",
     "IsOnT<int>(\"Beta\"); IsOnT<a<b>>(\"G\")",
     {"IsOnT literal Beta", "IsOnT literal G"}},
    {"a qualified wrapper needs its qualifier",
     "Ns::IsOn(\"A\"); app::Ns::IsOn(\"B\"); IsOn(\"C\"); MyNs::IsOn(\"D\")",
     {"IsOn literal A", "IsOn literal B"}},
    {"a const Feature and each declarator",
     "qv::Feature const kA(\"Alpha\"); qv::Feature kX(\"X\"), kG(\"Gamma\"); "
     "qv::Feature kD = \"D\", kE = \"E\";",
     {"qv::Feature literal Alpha", "qv::Feature literal X",
      "qv::Feature literal Gamma", "qv::Feature literal D",
      "qv::Feature literal E"}},
    {"a Feature made by a factory",
     "auto f = std::make_unique<qv::Feature>(\"X\"); "
     "std::vector<qv::Feature>(3);",
     {"qv::Feature literal X"}},
    {"string objects and parentheses around a literal",
     "IsFeatureEnabled(std::string(\"X\")); "
     "IsFeatureEnabled(std::string_view{\"Y\"}); IsFeatureEnabled((\"Z\"))",
     {"IsFeatureEnabled literal X", "IsFeatureEnabled literal Y",
      "IsFeatureEnabled literal Z"}},
    {"adjacent macros and literals",
     "IsFeatureEnabled(FEATURE_PREFIX FEATURE_NAME); "
     "IsFeatureEnabled(PREFIX \"/x\")",
     {"IsFeatureEnabled identifier FEATURE_PREFIX FEATURE_NAME",
      "IsFeatureEnabled identifier PREFIX \"/x\""}},
    {"declarations with unnamed parameters are no references",
     "bool IsFeatureEnabled(std::string_view) const;\n"
     "bool Impl::IsFeatureEnabled(Name) { return true; }\n"
     "virtual bool IsFeatureEnabled(Name n) = 0;\n"
     "return IsFeatureEnabled(std::string(prefix) + \"x\");",
     {"IsFeatureEnabled dynamic std::string(prefix) + \"x\""}},
    {"a dynamic argument over a continuation",
     "IsFeatureEnabled(prefix + na\\\nme)",
     {"IsFeatureEnabled dynamic prefix + name"}},
    {"comments and strings hide calls",
     "// IsFeatureEnabled(\"A\")\nconst char* s = "
     "\"IsFeatureEnabled(\\\"B\\\")\";",
     {}},
};

// Each row runs as a test of its own, numbered by its position, so a row inserted in the middle
// renumbers those after it. The shape text printed on failure identifies the row regardless.
INSTANTIATE_TEST_SUITE_P(Shapes, ReferenceShapeTest,
                         testing::ValuesIn(kShapes));

TEST(ReferenceScannerTest, StringConstantsOfTheFile) {
  // The first five lines must be found: an array, a view whose two literals join to B2, a const
  // string, a braced const pointer and a macro without parameters. The other six must not be: a
  // macro with a parameter, a string and a pointer that can be reassigned, an assignment in a
  // loop, a default argument and a number.
  const std::string source =
      "constexpr char kA[] = \"A\";\n"
      "constexpr std::string_view kB = \"B\" \"2\";\n"
      "static const std::string kC = \"C\";\n"
      "inline constexpr const char* kD{\"D\"};\n"
      "#define E_NAME \"E\"\n"
      "#define F_NAME(x) \"F\"\n"
      "std::string notConstant = \"G\";\n"
      "const char* pointer = \"P\";\n"
      "for (const auto& item : items) label = \"Label\";\n"
      "void f(const char* name = \"H\");\n"
      "constexpr int kNumber = 3;\n";
  std::vector<std::string> constants;
  // The empty braces are default settings: constants are found without any wrapper.
  for (const StringConstant& constant : ScanSource(source, {}).constants) {
    constants.push_back(constant.name + "=" + constant.value);
  }
  // Compared in file order, as name=value. Neither the offset nor the exported flag is checked
  // here.
  EXPECT_EQ(constants, (std::vector<std::string>{"kA=A", "kB=B2", "kC=C",
                                                 "kD=D", "E_NAME=E"}));
}

TEST(ParseWrapperTest, NameQualifierAndIndex) {
  // For a row that is not valid, the last three fields are placeholders that are never compared.
  struct Row {
    const char* spec;
    bool valid;
    const char* name;
    const char* qualifier;
    std::size_t argument;
  };
  // The spec counts from 1 and the result from 0, so "IsOn:3" gives 2 and a missing index gives 0.
  // Only a single colon starts an index: "app::Ns::IsOn:1" splits into the qualifier "app::Ns::",
  // the name IsOn and argument 0. A leading "::" is dropped from the qualifier.
  const Row rows[] = {
      {"IsOn", true, "IsOn", "", 0},
      {"IsOn:3", true, "IsOn", "", 2},
      {"app::Ns::IsOn:1", true, "IsOn", "app::Ns::", 0},
      {"::Ns::IsOn", true, "IsOn", "Ns::", 0},
      {"", false, "", "", 0},
      {"Ns::", false, "", "", 0},
      {"IsOn:x", false, "", "", 0},
      {"IsOn:65", false, "", "", 0},
      {"a b", false, "", "", 0},
      {"1st", false, "", "", 0},
  };
  for (const Row& row : rows) {
    // A fresh wrapper for each row, so that no value left by an earlier row can satisfy the
    // checks.
    Wrapper wrapper;
    std::string why;
    // A wrong verdict ends the whole test, leaving later rows unchecked, because the fields below
    // mean nothing after it.
    ASSERT_EQ(ParseWrapper(row.spec, wrapper, why), row.valid) << row.spec;
    if (!row.valid) {
      // A refusal must come with a reason. The wrapper's contents are not checked in that case.
      EXPECT_FALSE(why.empty()) << row.spec;
      continue;
    }
    EXPECT_EQ(wrapper.name, row.name) << row.spec;
    EXPECT_EQ(wrapper.qualifier, row.qualifier) << row.spec;
    EXPECT_EQ(wrapper.argument, row.argument) << row.spec;
  }
}

}  // namespace
}  // namespace qvfm_tool::refs
