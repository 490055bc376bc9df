/*
 * Keeps a file of accepted findings and filters later findings against it. Writing reduces
 * findings to keys and stores them as JSON; reading checks that JSON and rebuilds the same kind of
 * key set, which the filter then uses to drop matching findings. Failures to parse, validate or
 * write surface as ToolError.
 */
#include "refs/baseline.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "cli/document_input.h"
#include "cli/json_input.h"
#include "cli/json_output.h"
#include "cli/tool_error.h"
#include "refs/source_tree.h"

namespace qvfm_tool::refs {

namespace {

constexpr int kBaselineVersion = 1;
constexpr std::size_t kMaxDepth = 32;  // a baseline is three levels deep

BaselineKey KeyOf(const RefsFinding& finding) {
  return {finding.finding.rule, finding.finding.file, finding.name};
}

}  // namespace

std::set<BaselineKey> ReadBaseline(const std::string& path) {
  const DocumentInput input = ReadDocumentInput(path);
  const auto refuse = [&](const std::string& why) {
    return ToolError(input.label + ": error: not a qvfm refs baseline: " + why);
  };
  nlohmann::json document;
  try {
    // Names that are not UTF-8 are written as \udcXX escapes.
    document = ParseJsonKeepingBytes(input.text, kMaxDepth);
  } catch (const JsonInputError& error) {
    throw refuse(error.what());
  }
  // The checks run left to right, so "findings" is indexed only once the document is known to be
  // an object holding it. A missing version counts as 0 and is refused.
  if (!document.is_object() || !document.contains("findings") ||
      !document["findings"].is_array() ||
      document.value("version", 0) != kBaselineVersion) {
    throw refuse("expected {\"version\": 1, \"findings\": [...]}");
  }
  std::set<BaselineKey> keys;
  for (const nlohmann::json& entry : document["findings"]) {
    if (!entry.is_object() || !entry.contains("rule") ||
        !entry.contains("file") || !entry.contains("name") ||
        !entry["rule"].is_string() || !entry["file"].is_string() ||
        !entry["name"].is_string()) {
      throw refuse(
          "each finding needs \"rule\", \"file\" and \"name\" strings");
    }
    // Written by an older version, or by hand: "./src/a.cc" is "src/a.cc".
    keys.emplace(entry["rule"], NormalLabel(entry["file"].get<std::string>()),
                 entry["name"]);
  }
  return keys;
}

std::size_t WriteBaseline(const std::string& path,
                          const std::vector<RefsFinding>& findings) {
  if (path.empty() || path == "-") {
    throw ToolError("qvfm refs: error: --write-baseline needs a file name");
  }
  // The set merges findings that differ only in their line and sorts the keys, so the order of the
  // input does not change the file.
  std::set<BaselineKey> keys;
  for (const RefsFinding& finding : findings) keys.insert(KeyOf(finding));
  // A list of pairs that each start with a string becomes a JSON object, and ordered_json keeps
  // its members in this order.
  nlohmann::ordered_json document = {
      {"tool", "qvfm refs"},
      {"version", kBaselineVersion},
      {"findings", nlohmann::ordered_json::array()}};
  for (const auto& [rule, file, name] : keys) {
    document["findings"].push_back(
        {{"rule", rule}, {"file", file}, {"name", name}});
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) PrintJson(out, document);
  // Closing flushes buffered output, so the test below also catches an error that shows up only
  // then.
  out.close();
  if (!out) throw ToolError(path + ": error: cannot write the baseline");
  return keys.size();
}

std::vector<RefsFinding> WithoutBaseline(
    std::vector<RefsFinding> findings, const std::set<BaselineKey>& baseline) {
  // remove_if keeps the survivors in their original order; a key in the baseline drops every
  // finding that shares it.
  findings.erase(std::remove_if(findings.begin(), findings.end(),
                                [&](const RefsFinding& finding) {
                                  return baseline.count(KeyOf(finding)) != 0;
                                }),
                 findings.end());
  return findings;
}

}  // namespace qvfm_tool::refs
