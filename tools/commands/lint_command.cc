// `qvfm lint FILE...`: every silent trap of the format, in compiler style.
#include <iostream>
#include <memory>
#include <new>

#include "cli/common_options.h"
#include "cli/document_input.h"
#include "cli/json_output.h"
#include "cli/option_checks.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "lint/document_linter.h"
#include "lint/lint_rules.h"
#include "located/finding_output.h"
#include "located/format_option.h"
#include "located/nearest_name.h"
#include "qv/version.h"

namespace qvfm_tool {

namespace {

// Checks feature documents against the lint rules, or describes the rules themselves. RunLint
// first rejects option mixes, then takes one of three paths: explain one rule, list the rules, or
// lint the files. When linting, each file adds to a shared list of findings or of read errors, so
// one unreadable file does not stop the rest. Both lists are then rendered in the chosen format
// and decide the exit code.
struct LintOptions {
  CommonOptions common;
  std::vector<std::string> files;
  std::string explain;
  bool listRules = false;
  std::string format = "text";
  const CLI::App* app = nullptr;  // to tell which options were given
};

int ExplainRule(const std::string& name) {
  const located::Rule* rule = lint::FindRule(name);
  if (rule == nullptr) {
    // Gathers the known names so that DidYouMean can suggest a close one. The views point into the
    // rule table, which therefore has to outlive this vector.
    std::vector<std::string_view> names;
    for (const located::Rule& known : lint::LintRules()) {
      names.push_back(known.name);
    }
    throw ToolError("qvfm lint: error: no rule \"" + name + "\"" +
                    located::DidYouMean(name, names) +
                    " ('qvfm lint --rules' lists them)");
  }
  std::cout << rule->name << ": " << rule->summary << "\n\n"
            << rule->explanation << '\n';
  return kExitSuccess;
}

int ListRules() {
  for (const located::Rule& rule : lint::LintRules()) {
    std::cout << rule.name << ": " << rule.summary << '\n';
  }
  return kExitSuccess;
}

// --explain and --rules answer alone: anything else given with them would
// be ignored, so it is refused.
void CheckAlone(const CLI::App& app, const LintOptions& options) {
  // --explain wins when both are given, and the loop then refuses --rules as the extra option. An
  // empty --explain value counts as not given here.
  const char* alone = !options.explain.empty() ? "--explain"
                      : options.listRules      ? "--rules"
                                               : nullptr;
  if (alone == nullptr) return;
  // Walks the options the parser knows instead of the fields of LintOptions, so an option added
  // later is refused too without a change here.
  for (const CLI::Option* option : app.get_options()) {
    const std::string name = option->get_name();
    if (option->count() == 0 || name == alone || name == "--help") continue;
    // A positional argument's name has no leading dashes, so anything that does not start with
    // "--" is reported as "FILE".
    throw ToolError("qvfm lint: error: " + std::string(alone) +
                    " takes no other option or file (" +
                    (name.rfind("--", 0) == 0 ? name : "FILE") + " given)");
  }
}

int RunLint(const CLI::App& app, const LintOptions& options) {
  // Runs before the early returns below; after them, files given with --explain or --rules would
  // be dropped without a word.
  CheckAlone(app, options);
  const located::FindingFormat format =
      located::ChosenFormat(app, options.format, options.common.output.json);
  if (!options.explain.empty()) return ExplainRule(options.explain);
  if (options.listRules) return ListRules();
  RefuseStandardInputTwice("lint", options.files);
  if (options.files.empty()) {
    throw ToolError("qvfm lint: error: give FILE... (or --explain RULE)");
  }
  // platformGiven travels with the platform, so the linter can tell a platform the user chose from
  // a default one.
  const lint::LintSettings settings{options.common.platform,
                                    options.common.platformGiven};
  std::vector<located::Finding> findings;
  // Files that could not be read: the other files are still linted, and
  // the exit code says 2.
  std::vector<located::InputError> errors;
  for (const std::string& file : options.files) {
    const std::string label = file == "-" ? "<stdin>" : file;
    // The try block covers one file at a time. LintDocument returns its whole result before the
    // first finding is moved, so a file that fails inside it adds an error and no findings.
    try {
      const DocumentInput input = ReadDocumentInput(file);
      for (located::Finding& finding : lint::LintDocument(input, settings)) {
        findings.push_back(std::move(finding));
      }
    } catch (const ToolError& error) {
      errors.push_back({label, error.what()});
    } catch (const std::bad_alloc&) {
      errors.push_back({label, label + ": error: out of memory"});
    }
    if (!errors.empty() && errors.back().file == label) {
      std::cerr << EscapedText(errors.back().message) << '\n';
    }
  }
  switch (format) {
    case located::FindingFormat::kJson: {
      // ordered_json keeps keys in insertion order, so the output begins with the tool and version
      // and ends with "errors", which is present even when empty.
      nlohmann::ordered_json out = {
          {"tool", "qvfm"},
          {"version", QVFM_VERSION_STRING},
          {"platform", options.common.platform},
          {"findings", nlohmann::ordered_json::array()}};
      for (const located::Finding& finding : findings) {
        out["findings"].push_back(located::FindingJson(finding));
      }
      out["errors"] = nlohmann::ordered_json::array();
      for (const located::InputError& error : errors) {
        out["errors"].push_back(
            {{"file", error.file}, {"message", error.message}});
      }
      PrintJson(std::cout, out);
      break;
    }
    case located::FindingFormat::kSarif:
      PrintJson(std::cout, located::SarifLog(findings, lint::LintRules(),
                                             located::LintHelpUri(), errors));
      break;
    // This form and the text form carry findings only. Read errors reach the user through standard
    // error and the exit code.
    case located::FindingFormat::kGithub:
      located::PrintGithubCommands(std::cout, findings);
      break;
    case located::FindingFormat::kText: {
      const Style style(options.common.output.Color(), stdout);
      for (const located::Finding& finding : findings) {
        located::PrintFinding(std::cout, finding, style);
      }
      break;
    }
  }
  // Read errors outrank findings: with one unreadable file and five findings the result is
  // kExitUsage, since the check was incomplete.
  if (!errors.empty()) return kExitUsage;
  return findings.empty() ? kExitSuccess : kExitFindings;
}

}  // namespace

// Offers the platform and output options but no runtime option, since the documents to lint are
// the positional files.
Command AddLintCommand(CLI::App& parent) {
  return AddCommand<LintOptions>(
      parent, "lint",
      "Find the silent traps of feature documents, as FILE:LINE:COLUMN: "
      "warning: MESSAGE [rule]; exits 1 when there are findings",
      kPlatformOption | kOutputOptions,
      [](CLI::App& a, LintOptions& o) {
        a.add_option("FILE", o.files,
                     "Feature documents (\"-\" reads standard input)");
        a.add_option("--explain", o.explain, "Explain one rule and exit")
            ->type_name("RULE");
        a.add_flag("--rules", o.listRules, "List the rules and exit");
        located::AddFormatOption(a, o.format);
        // AddCommand passes the run function nothing but the options, so the application is
        // remembered here for RunLint, which needs to know which options were given.
        o.app = &a;
      },
      [](const LintOptions& o) { return RunLint(*o.app, o); });
}

}  // namespace qvfm_tool
