// `qvfm diff OLD NEW`: the features whose answer, stage, mark or properties
// change between two runtime documents, each read with the built-in one.
#include <iostream>
#include <memory>
#include <set>

#include "cli/common_options.h"
#include "cli/explanation.h"
#include "cli/feature_row.h"
#include "cli/json_output.h"
#include "cli/manager_setup.h"
#include "cli/names.h"
#include "cli/option_checks.h"
#include "cli/output_header.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"

namespace qvfm_tool {

namespace {

// Compares the feature answers of two managers and reports what differs. RunDiff reads the
// documents first, then loads both managers with the same common options. Compare walks the union
// of their feature names and keeps a Change only where ChangedFields finds a difference between
// the two rows. Reason then explains the name on both sides to say why, and RunDiff prints the
// changes as JSON or text with the same exit code.
struct DiffOptions {
  CommonOptions common;
  std::vector<std::string> documents;
  bool builtinAsOld = false;
};

// One feature whose two rows differ. Both rows are built from the same name, and fields is never
// empty in the list that Compare returns.
struct Change {
  FeatureRow before;
  FeatureRow after;
  std::vector<std::string> fields;  // "enabled", "stage", ...
  std::string reason;
};

// Both calls fill one set, which gives the union in sorted order with no repeats. This relies on
// GetAllFeatureNames adding to the set it is given instead of clearing it.
std::set<std::string> AllNames(LoadedManager& a, LoadedManager& b) {
  std::set<std::string> names;
  a.manager->GetAllFeatureNames(names);
  b.manager->GetAllFeatureNames(names);
  return names;
}

// Compares the four parts of a row that count as a change, in a fixed order. The strings end up in
// the "fields" array of the JSON output, so scripts may depend on their spelling. Any further part
// of FeatureRow that should count needs a line here, or Compare will drop rows that differ only in
// it.
std::vector<std::string> ChangedFields(const FeatureRow& a,
                                       const FeatureRow& b) {
  std::vector<std::string> fields;
  if (a.enabled != b.enabled) fields.push_back("enabled");
  if (a.stage != b.stage) fields.push_back("stage");
  if (a.configurable != b.configurable)
    fields.push_back("configurableInRelease");
  if (a.properties != b.properties) fields.push_back("properties");
  return fields;
}

// Builds one side of the text line as answer, stage, then "configurable" and the bracketed
// properties. The last two appear only when the row has them, unlike in Reason, where absent
// properties are spelled "none".
std::string Describe(const FeatureRow& row) {
  std::string text = AnswerName(row.enabled) + " " + StageName(row.stage);
  if (row.configurable) text += " configurable";
  if (!row.properties.empty())
    text += " [" + PropertiesText(row.properties) + "]";
  return text;
}

// Gives Reason a word to print when there are no properties, so that its sentence reads
// "properties were none (...)" and not with a gap.
std::string PropertiesOrNone(const Explanation& explanation) {
  return explanation.properties.empty()
             ? std::string("none")
             : PropertiesText(explanation.properties);
}

// Why the row changed: the deciding steps before and after, and the mark
// and properties where they changed.
std::string Reason(LoadedManager& before, LoadedManager& after,
                   const Change& change) {
  std::vector<std::string> parts;
  const Explanation was = Explain(before, change.after.name, false);
  const Explanation is = Explain(after, change.after.name, false);
  // A difference in any part of the row leads here, so the summaries may well be equal, for
  // example when only the properties changed. Repeating the same text as "was" and "now" would
  // then say nothing.
  if (was.summary != is.summary) {
    parts.push_back("was: " + was.summary + "; now: " + is.summary);
  }
  // A stage that changes with the same deciding step (a built-in feature
  // whose runtime entry changed, say) says where each stage came from.
  if (change.before.stage != change.after.stage && was.summary == is.summary) {
    parts.push_back("stage was " + StageName(change.before.stage) + " (" +
                    was.stageReason + "); now " +
                    StageName(change.after.stage) + " (" + is.stageReason +
                    ")");
  }
  if (change.before.configurable != change.after.configurable) {
    parts.push_back(change.after.configurable
                        ? "now marked configurable in release"
                        : "no longer marked configurable in release");
  }
  if (change.before.properties != change.after.properties) {
    parts.push_back("properties were " + PropertiesOrNone(was) + " (" +
                    was.propertiesReason + "); now " + PropertiesOrNone(is) +
                    " (" + is.propertiesReason + ")");
  }
  // Joins the parts with "; " between them and none in front: the parts "x" and "y" give "x; y",
  // and a single part stays as it is.
  std::string reason;
  for (const std::string& part : parts) {
    reason += (reason.empty() ? "" : "; ") + part;
  }
  return reason;
}

std::vector<Change> Compare(LoadedManager& before, LoadedManager& after) {
  std::vector<Change> changes;
  for (const std::string& name : AllNames(before, after)) {
    // A name known to only one side still gets a row from both managers, so BuildFeatureRow has to
    // give an answer for a name its manager does not list.
    Change change{BuildFeatureRow(*before.manager, name),
                  BuildFeatureRow(*after.manager, name),
                  {},
                  {}};
    change.fields = ChangedFields(change.before, change.after);
    if (change.fields.empty()) continue;
    change.reason = Reason(before, after, change);
    changes.push_back(std::move(change));
  }
  return changes;
}

int RunDiff(const DiffOptions& options) {
  // With --builtin the old side needs no file, so one document is wanted instead of two. The count
  // is checked here because the option parser accepts any number.
  const std::size_t wanted = options.builtinAsOld ? 1 : 2;
  if (options.documents.size() != wanted) {
    if (!options.builtinAsOld) {
      throw ToolError("qvfm diff: error: give OLD and NEW (or --builtin NEW)");
    }
    throw ToolError(options.documents.empty()
                        ? "qvfm diff: error: with --builtin give NEW (the "
                          "built-in document is OLD)"
                        : "qvfm diff: error: with --builtin give only NEW");
  }
  RefuseStandardInputTwice("diff", options.documents);
  std::optional<DocumentInput> oldInput;
  if (!options.builtinAsOld) oldInput = ReadDocumentInput(options.documents[0]);
  // back() is NEW in both forms: the second of two documents, or the only one with --builtin. Both
  // inputs are read before the first LoadManager call, so an unreadable NEW stops the command
  // before any manager exists.
  std::optional<DocumentInput> newInput =
      ReadDocumentInput(options.documents.back());
  LoadedManager before = LoadManager(std::move(oldInput), options.common);
  LoadedManager after = LoadManager(std::move(newInput), options.common);
  const std::vector<Change> changes = Compare(before, after);
  // Settled before the output form is chosen, so JSON and text end with the same code.
  const int exitCode = changes.empty() ? kExitSuccess : kExitFindings;
  if (options.common.output.json) {
    nlohmann::json out = HeaderJson(after, options.common);
    // The header describes a single manager, here the new side. Its "runtime" entry is replaced by
    // "old" and "new", where "old" is null when --builtin stands in for the document.
    out.erase("runtime");
    out["old"] = before.runtime ? nlohmann::json(before.runtime->label)
                                : nlohmann::json(nullptr);
    // Needs no check for an absent runtime, unlike "old" above: newInput is filled on every path.
    out["new"] = after.runtime->label;
    out["changes"] = nlohmann::json::array();
    for (const Change& c : changes) {
      out["changes"].push_back({{"name", c.after.name},
                                {"fields", c.fields},
                                {"old", RowJson(c.before)},
                                {"new", RowJson(c.after)},
                                {"reason", c.reason}});
    }
    PrintJson(std::cout, out);
    return exitCode;
  }
  const Style style(options.common.output.Color(), stdout);
  std::cout << style.Paint(
                   EscapedText("# qvfm diff, platform " + after.platform +
                               ": " + before.RuntimeLabel() + " -> " +
                               after.RuntimeLabel() +
                               PushesText(options.common)),
                   Tone::kQuiet)
            << '\n';
  for (const Change& c : changes) {
    std::cout << style.Paint(EscapedText(c.after.name), Tone::kEmphasis) << ": "
              << style.Paint(EscapedText(Describe(c.before)), Tone::kBad)
              << " -> "
              << style.Paint(EscapedText(Describe(c.after)), Tone::kGood)
              << '\n'
              << "  " << EscapedText(c.reason) << '\n';
  }
  std::cout << changes.size() << " feature(s) changed\n";
  return exitCode;
}

}  // namespace

// The runtime option is masked out of the shared ones because the documents arrive as positional
// arguments.
Command AddDiffCommand(CLI::App& parent) {
  return AddCommand<DiffOptions>(
      parent, "diff",
      "Show the features whose answer, stage, mark or properties change "
      "between two runtime documents; exits 1 when something changes",
      kAllOptions & ~kRuntimeOption,
      [](CLI::App& a, DiffOptions& o) {
        // Not required() here: how many are wanted depends on --builtin,
        // which RunDiff() says in its own words.
        a.add_option("OLD NEW", o.documents,
                     "Runtime documents (\"-\" reads standard input)")
            ->type_name("FILE");
        a.add_flag("--builtin", o.builtinAsOld,
                   "Use no runtime document as OLD (the built-in one alone)");
      },
      RunDiff);
}

}  // namespace qvfm_tool
