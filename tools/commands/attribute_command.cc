// `qvfm attribute NAME...`: what the attribute lookups answer for each name
// under the pushed attribute overrides.
#include <cmath>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>

#include "cli/common_options.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/output_header.h"
#include "cli/style.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "manager/number_text.h"
#include "qv/version.h"

namespace qvfm_tool {

namespace {

// A double as JSON: JSON has no NaN or infinity (nlohmann writes them as
// null, which reads as "no value"), so those are the strings "nan", "inf"
// and "-inf".
nlohmann::ordered_json DoubleJson(double value) {
  if (std::isnan(value)) return "nan";
  // A consumer of the "double" members must therefore accept a string as well as a number.
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return value;
}

// Filled by the parser through the bindings in AddAttributeCommand, then read by RunAttribute. The
// common part supplies the pushes and the output form.
struct AttributeOptions {
  CommonOptions common;
  std::vector<std::string> names;
  std::string defaultText;
};

// The answers for one name, collected before anything is printed so that the JSON and text
// branches show the same values.
struct AttributeRow {
  std::string name;
  bool pushed = false;
  std::string text;   // GetFeatureAttribute
  int integer = 0;    // GetFeatureAttributeInt
  double number = 0;  // GetFeatureAttributeDouble
};

// The double as JSON would show it, shortest round-trip form.
std::string NumberText(double value) {
  std::ostringstream out;
  // max_digits10 digits are enough for any finite double to read back exactly, so this form is the
  // fallback when no shorter one does.
  out << std::setprecision(std::numeric_limits<double>::max_digits10) << value;
  std::string longest = out.str();
  // Tries precisions from 1 up and stops at the first text that reads back as the same value: 0.1
  // passes with one digit, 0.25 needs two. NaN equals nothing, itself included, so it falls
  // through to the longest form.
  for (int digits = 1; digits < std::numeric_limits<double>::max_digits10;
       ++digits) {
    std::ostringstream shorter;
    shorter << std::setprecision(digits) << value;
    if (std::stod(shorter.str()) == value) return shorter.str();
  }
  return longest;
}

int RunAttribute(const AttributeOptions& options) {
  LoadedManager loaded = LoadManager(options.common);
  // The defaults of the numeric lookups: the default text read as the
  // library reads an attribute's value, 0 when it holds no number.
  const int defaultInt =
      qv::detail::ParseIntPrefix(options.defaultText).value_or(0);
  // Parsed from the text again rather than widened from defaultInt, which would lose a fraction.
  const double defaultDouble =
      qv::detail::ParseDoublePrefix(options.defaultText).value_or(0.0);
  const auto pushed = options.common.overrides.AttributeMap();
  std::vector<AttributeRow> rows;
  // Rows follow the order of the command line, and a name given twice gets two rows.
  for (const std::string& name : options.names) {
    AttributeRow row;
    row.name = name;
    // Taken from the pushes and not from the answers, because a pushed value equal to the default
    // would look the same in the lookups.
    row.pushed = pushed.count(name) != 0;
    row.text = loaded.manager->GetFeatureAttribute(name, options.defaultText);
    row.integer = loaded.manager->GetFeatureAttributeInt(name, defaultInt);
    row.number = loaded.manager->GetFeatureAttributeDouble(name, defaultDouble);
    rows.push_back(std::move(row));
  }
  if (options.common.output.json) {
    using Json = nlohmann::ordered_json;
    const OverrideOptions& pushes = options.common.overrides;
    // The ordered type keeps the members in the order written here. The first five repeat what
    // HeaderJson builds with the sorting type, so a change to the shared context has to be made in
    // both places. The top-level "attributes" holds the answers, while the one inside "overrides"
    // holds the pushes.
    Json out = {{"tool", "qvfm"},
                {"version", QVFM_VERSION_STRING},
                {"platform", loaded.platform},
                {"runtime",
                 loaded.runtime ? Json(loaded.runtime->label) : Json(nullptr)},
                {"overrides",
                 {{"features", pushes.FeatureMap()},
                  {"attributes", pushed},
                  {"syncState", SyncStateName(pushes.SyncState())}}},
                {"defaults",
                 {{"text", options.defaultText},
                  {"int", defaultInt},
                  {"double", DoubleJson(defaultDouble)}}},
                {"attributes", Json::array()}};
    for (const AttributeRow& row : rows) {
      // Each inner pair starts with a string, so nlohmann reads the braces as an object and not as
      // an array of pairs.
      out["attributes"].push_back({{"name", row.name},
                                   {"pushed", row.pushed},
                                   {"text", row.text},
                                   {"int", row.integer},
                                   {"double", DoubleJson(row.number)}});
    }
    PrintJson(std::cout, out);
    return kExitSuccess;
  }
  // The stream named here must be the one written below, since colour depends on whether it is a
  // terminal.
  const Style style(options.common.output.Color(), stdout);
  // HeaderText escapes its line before Paint adds colour. In the other order the colour sequences
  // themselves would be escaped and show up as "\e[2m".
  std::cout << style.Paint(HeaderText(loaded, options.common), Tone::kQuiet)
            << '\n'
            << style.Paint("# defaults: \"" + EscapedText(options.defaultText) +
                               "\", " + std::to_string(defaultInt) + ", " +
                               NumberText(defaultDouble),
                           Tone::kQuiet)
            << '\n';
  for (const AttributeRow& row : rows) {
    // The name and the text value can hold any bytes and are escaped. The numbers are formatted
    // here and need no escaping.
    std::cout << style.Paint(EscapedText(row.name), Tone::kEmphasis) << ": "
              << (row.pushed ? "pushed" : "not pushed (defaults)")
              << "\n  GetFeatureAttribute: \"" << EscapedText(row.text)
              << "\"\n  GetFeatureAttributeInt: " << row.integer
              << "\n  GetFeatureAttributeDouble: " << NumberText(row.number)
              << '\n';
  }
  return kExitSuccess;
}

}  // namespace

Command AddAttributeCommand(CLI::App& parent) {
  return AddCommand<AttributeOptions>(
      parent, "attribute",
      "Print what GetFeatureAttribute, GetFeatureAttributeInt and "
      "GetFeatureAttributeDouble answer for each name (see --attribute)",
      kAllOptions,
      [](CLI::App& a, AttributeOptions& o) {
        // The parser writes straight into the fields of o, so o has to outlive parsing. Because
        // NAME is required, RunAttribute has at least one name to look up.
        a.add_option("NAME", o.names, "Attribute names")->required();
        a.add_option("--default", o.defaultText,
                     "The default each lookup is given (the numeric lookups "
                     "read it as a number, 0 when it holds none)")
            ->type_name("TEXT");
      },
      RunAttribute);
}

}  // namespace qvfm_tool
