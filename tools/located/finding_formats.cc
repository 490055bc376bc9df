/*
 * Turns findings into a SARIF log or GitHub workflow commands, and file labels into URIs. SarifLog
 * builds its parts from the inside out: rules, results, notifications for unreadable files, then
 * the run that holds them. Along the way it notes whether a location is relative, because only
 * then does the run need a base URI. The GitHub printer first makes odd bytes visible and then
 * applies the escapes of the command syntax.
 */
#include "located/finding_formats.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "cli/terminal_text.h"
#include "qv/version.h"

namespace qvfm_tool::located {

namespace {

constexpr const char* kSarifSchema =
    "https://docs.oasis-open.org/sarif/sarif/v2.1.0/errata01/os/schemas/"
    "sarif-schema-2.1.0.json";

// The locations and the run's table of bases must use the same key, or relative URIs cannot be
// resolved.
constexpr const char* kSourceRoot = "SRCROOT";

std::string Percent(unsigned char byte) {
  static const char kHex[] = "0123456789ABCDEF";
  return std::string{'%', kHex[byte >> 4], kHex[byte & 0xF]};
}

// "<stdin>", "<built-in>": labels of text that is no file.
bool IsPseudoFile(std::string_view label) {
  return label.size() >= 2 && label.front() == '<' && label.back() == '>';
}

// Where the text of `label` is: a URI relative to kSourceRoot, an absolute
// file: URI, or a description.
nlohmann::ordered_json ArtifactLocation(const std::string& label) {
  if (IsPseudoFile(label)) return {{"description", {{"text", label}}}};
  const std::string uri = FileUri(label);
  // Only an absolute path gets this prefix. A relative file called "file:x" comes back as
  // "file%3Ax", so it cannot be mistaken for one.
  if (uri.rfind("file:", 0) == 0) return {{"uri", uri}};
  return {{"uri", uri}, {"uriBaseId", kSourceRoot}};
}

// The working directory as a file: URI ending in "/", or "" when it cannot
// be found.
std::string WorkingDirectoryUri() {
  // With an error code the call reports failure instead of throwing, and the log is then written
  // without a base.
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  if (error) return "";
  const std::u8string path = here.generic_u8string();
  std::string uri = FileUri(std::string(path.begin(), path.end()));
  // Without the final slash, resolving a relative URI would replace the last directory instead of
  // going below it.
  if (uri.empty() || uri.back() != '/') uri += '/';
  return uri;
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
#ifdef _WIN32
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
#endif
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
    // A colon survives only as the second character of an absolute path, as in "C:/". In a
    // relative path it becomes "%3A", since "a:b" would read as a URI scheme.
    const bool keep = std::isalnum(byte) || byte == '-' || byte == '.' ||
                      byte == '_' || byte == '~' || byte == '/' ||
                      (byte == ':' && !prefix.empty() && i == 1);
    uri += keep ? std::string(1, path[i]) : Percent(byte);
  }
  return uri;
}

nlohmann::ordered_json SarifLog(const std::vector<Finding>& findings,
                                const std::vector<Rule>& rules,
                                const std::string& helpBase,
                                const std::vector<InputError>& errors) {
  using Json = nlohmann::ordered_json;
  Json ruleList = Json::array();
  for (const Rule& rule : rules) {
    const std::string id(rule.name);
    Json entry = {
        {"id", id},
        {"shortDescription", {{"text", std::string(rule.summary)}}},
        {"fullDescription", {{"text", std::string(rule.explanation)}}},
        {"help", {{"text", std::string(rule.explanation)}}}};
    if (!helpBase.empty()) entry["helpUri"] = helpBase + "#" + id;
    entry["defaultConfiguration"] = {{"level", "warning"}};
    ruleList.push_back(std::move(entry));
  }
  // Set by both results and notifications, and read only after both loops are done.
  bool relative = false;
  Json results = Json::array();
  for (const Finding& finding : findings) {
    Json physical = {{"artifactLocation", ArtifactLocation(finding.file)}};
    relative = relative || physical["artifactLocation"].contains("uriBaseId");
    // A finding without a position names the file alone, as SARIF lines start at 1.
    if (finding.line != 0) {
      physical["region"] = {
          {"startLine", finding.line},
          {"startColumn",
           finding.utf16Column != 0 ? finding.utf16Column : finding.column}};
    }
    Json result = {{"ruleId", finding.rule}};
    // The index counts within `rules`, whose order the driver's rule list keeps. A finding whose
    // rule is not in the list gets a ruleId but no index.
    for (std::size_t i = 0; i < rules.size(); ++i) {
      if (rules[i].name == finding.rule) result["ruleIndex"] = i;
    }
    result["level"] = "warning";
    // Visible escapes: a byte that is not UTF-8 has no place in JSON text
    // that every reader accepts.
    result["message"] = {{"text", EscapedText(finding.message)}};
    result["locations"] = Json::array({{{"physicalLocation", physical}}});
    results.push_back(std::move(result));
  }
  Json driver = {{"name", "qvfm"},
                 {"version", QVFM_VERSION_STRING},
                 {"semanticVersion", QVFM_VERSION_STRING},
                 {"rules", std::move(ruleList)}};
  Json notifications = Json::array();
  for (const InputError& error : errors) {
    Json location = ArtifactLocation(error.file);
    relative = relative || location.contains("uriBaseId");
    notifications.push_back(
        {{"level", "error"},
         {"message", {{"text", EscapedText(error.message)}}},
         {"locations",
          Json::array({{{"physicalLocation",
                         {{"artifactLocation", std::move(location)}}}}})}});
  }
  Json invocation = {{"executionSuccessful", errors.empty()}};
  if (!errors.empty()) {
    invocation["toolExecutionNotifications"] = std::move(notifications);
  }
  Json run = {{"tool", {{"driver", std::move(driver)}}},
              {"invocations", Json::array({std::move(invocation)})}};
  // The working directory is asked for only if some location refers to it. Absolute paths and
  // pseudo files need no base.
  const std::string base = relative ? WorkingDirectoryUri() : "";
  if (!base.empty()) {
    run["originalUriBaseIds"] = {{kSourceRoot, {{"uri", base}}}};
  }
  // Has to agree with startColumn above, which prefers the UTF-16 column.
  run["columnKind"] = "utf16CodeUnits";
  run["results"] = std::move(results);
  return {{"version", "2.1.0"},
          {"$schema", kSarifSchema},
          {"runs", Json::array({std::move(run)})}};
}

// Works in a single pass, so the "%" of an escape it has written is not escaped again.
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
  // The message escapes come first. In the other order the "%" of "%3A" would itself be escaped,
  // giving "%253A".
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

namespace {

// Control characters (NUL, ESC) and bytes that are not UTF-8 as visible
// escapes, which the runner would otherwise pass to the page raw; line ends
// are left to the workflow-command escaping, which keeps them.
std::string VisibleKeepingLineEnds(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  // Escapes the pieces between line ends and copies each CR or LF as it is, so "a\r\nb" has an
  // empty piece in the middle.
  for (std::size_t end = text.find_first_of("\r\n"); end != text.npos;
       end = text.find_first_of("\r\n", start)) {
    out += EscapedText(text.substr(start, end - start));
    out += text[end];
    start = end + 1;
  }
  // What follows the last line end, or the whole text if it has none.
  return out + EscapedText(text.substr(start));
}

}  // namespace

void PrintGithubCommands(std::ostream& out,
                         const std::vector<Finding>& findings) {
  for (const Finding& finding : findings) {
    out << "::warning file="
        << GithubProperty(VisibleKeepingLineEnds(finding.file));
    // Both position properties are left out together when the line is unknown.
    if (finding.line != 0) {
      out << ",line=" << finding.line << ",col=" << finding.column;
    }
    out << ",title=" << GithubProperty(VisibleKeepingLineEnds(finding.rule))
        << "::" << GithubMessage(VisibleKeepingLineEnds(finding.message))
        << '\n';
  }
}

}  // namespace qvfm_tool::located
