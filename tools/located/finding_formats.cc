#include "located/finding_formats.h"

#include <cctype>

#include "qv/version.h"

namespace qvfm_tool::located {

namespace {

constexpr const char* kSarifSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
    "sarif-schema-2.1.0.json";

std::string Percent(unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string{'%', kHex[byte >> 4], kHex[byte & 0xF]};
}

}  // namespace

std::optional<FindingFormat> ParseFindingFormat(std::string_view word) {
  if (word == "text") return FindingFormat::kText;
  if (word == "json") return FindingFormat::kJson;
  if (word == "sarif") return FindingFormat::kSarif;
  if (word == "github") return FindingFormat::kGithub;
  return std::nullopt;
}

std::string FileUri(std::string_view label) {
  std::string path(label);
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  std::string prefix;
  if (!path.empty() && path[0] == '/') {
    prefix = "file://";
  } else if (path.size() >= 3 &&
             std::isalpha(static_cast<unsigned char>(path[0])) &&
             path[1] == ':' && path[2] == '/') {
    prefix = "file:///";  // C:/…
  }
  std::string uri = prefix;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<unsigned char>(path[i]);
    const bool keep = std::isalnum(byte) || byte == '-' || byte == '.' ||
                      byte == '_' || byte == '~' || byte == '/' ||
                      (byte == ':' && !prefix.empty() && i == 1);
    uri += keep ? std::string(1, path[i]) : Percent(byte);
  }
  return uri;
}

nlohmann::ordered_json SarifLog(const std::vector<Finding>& findings,
                                const std::vector<Rule>& rules,
                                const std::string& helpBase) {
  using Json = nlohmann::ordered_json;
  Json ruleList = Json::array();
  for (const Rule& rule : rules) {
    const std::string id(rule.name);
    std::string helpUri = helpBase;
    helpUri.append("#").append(id);
    ruleList.push_back(
        {{"id", id},
         {"shortDescription", {{"text", std::string(rule.summary)}}},
         {"fullDescription", {{"text", std::string(rule.explanation)}}},
         {"help", {{"text", std::string(rule.explanation)}}},
         {"helpUri", helpUri},
         {"defaultConfiguration", {{"level", "warning"}}}});
  }
  Json results = Json::array();
  for (const Finding& finding : findings) {
    Json physical = {{"artifactLocation", {{"uri", FileUri(finding.file)}}}};
    if (finding.line != 0) {
      physical["region"] = {{"startLine", finding.line},
                            {"startColumn", finding.column}};
    }
    Json result = {{"ruleId", finding.rule}};
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if (rules[i].name == finding.rule) result["ruleIndex"] = i;
    }
    result["level"] = "warning";
    result["message"] = {{"text", finding.message}};
    result["locations"] = Json::array({{{"physicalLocation", physical}}});
    results.push_back(std::move(result));
  }
  Json driver = {{"name", "qvfm"},
                 {"version", QVFM_VERSION_STRING},
                 {"semanticVersion", QVFM_VERSION_STRING},
                 {"rules", std::move(ruleList)}};
  Json run = {{"tool", {{"driver", std::move(driver)}}},
              {"results", std::move(results)}};
  return {{"version", "2.1.0"},
          {"$schema", kSarifSchema},
          {"runs", Json::array({std::move(run)})}};
}

std::string GithubMessage(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '%') {
      out += "%25";
    } else if (c == '\r') {
      out += "%0D";
    } else if (c == '\n') {
      out += "%0A";
    } else {
      out += c;
    }
  }
  return out;
}

std::string GithubProperty(std::string_view text) {
  std::string out;
  for (const char c : GithubMessage(text)) {
    if (c == ':') {
      out += "%3A";
    } else if (c == ',') {
      out += "%2C";
    } else {
      out += c;
    }
  }
  return out;
}

void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    out << "::warning file=" << GithubProperty(finding.file);
    if (finding.line != 0) {
      out << ",line=" << finding.line << ",col=" << finding.column;
    }
    out << ",title=" << GithubProperty(finding.rule)
        << "::" << GithubMessage(finding.message) << '\n';
  }
}

}  // namespace qvfm_tool::located
