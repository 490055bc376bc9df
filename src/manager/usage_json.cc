/*
 * Builds the whole text by appending to one string in a fixed order, keeping each list in the
 * order given, which FeatureManagerImpl::Usage() has already sorted by name.
 */
#include "manager/usage_json.h"

#include "support/enumeration_words.h"
#include "support/json_string.h"

namespace qv::detail {

namespace {

// A JSON array of names, one to a line.
void AppendNames(std::string& out, const std::vector<std::string>& names) {
  out += '[';
  for (std::size_t i = 0; i < names.size(); ++i) {
    // The comma goes before each name but the first, since JSON allows none after the last.
    out += i == 0 ? "\n    " : ",\n    ";
    AppendJsonString(out, names[i]);
  }
  // An empty list closes on the same line, as [].
  out += names.empty() ? "]" : "\n  ]";
}

}  // namespace

std::string UsageJson(const FeatureUsage& usage, std::string_view platform) {
  std::string out = "{\n  \"format\": 1,\n  \"platform\": ";
  AppendJsonString(out, platform);
  out += ",\n  \"queried\": [";
  for (std::size_t i = 0; i < usage.queried.size(); ++i) {
    const FeatureUsage::Queried& queried = usage.queried[i];
    out += i == 0 ? "\n    {\"name\": " : ",\n    {\"name\": ";
    AppendJsonString(out, queried.name);
    out += ", \"enabled\": ";
    out += queried.enabled ? "true" : "false";
    // Unlike the names, the stage and reason words are put between literal quotes unescaped, so a
    // word holding a quote or backslash would break the JSON.
    out += ", \"stage\": \"";
    out += StageWord(queried.stage);
    out += "\", \"reason\": \"";
    out += ReasonWord(queried.reason);
    // Written even when QueriedOf() found no deciding name and left it empty.
    out += "\", \"decidedBy\": ";
    AppendJsonString(out, queried.decidedBy);
    out += '}';
  }
  out += usage.queried.empty() ? "]" : "\n  ]";
  out += ",\n  \"unknown\": ";
  AppendNames(out, usage.unknown);
  out += ",\n  \"unknownDropped\": ";
  out += std::to_string(usage.unknownDropped);
  out += ",\n  \"neverQueried\": ";
  AppendNames(out, usage.neverQueried);
  out += "\n}\n";
  return out;
}

}  // namespace qv::detail
