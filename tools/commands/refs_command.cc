// `qvfm refs PATH...`: the feature names the code asks for, checked against
// the documents in both directions.
#include <iostream>
#include <memory>
#include <new>
#include <set>

#include "cli/common_options.h"
#include "cli/document_input.h"
#include "cli/json_output.h"
#include "cli/names.h"
#include "cli/style.h"
#include "cli/terminal_text.h"
#include "cli/tool_error.h"
#include "commands/command.h"
#include "located/finding_output.h"
#include "located/format_option.h"
#include "qv/version.h"
#include "refs/baseline.h"
#include "refs/defined_features.h"
#include "refs/reference_check.h"
#include "refs/refs_rules.h"
#include "refs/source_tree.h"
#include "refs/tree_scan.h"
#include "refs/usage_file.h"
#include "refs/usage_join.h"
#include "refs/workspace_settings.h"

namespace qvfm_tool {

namespace {

// Scans C++ sources for the feature names they use and compares them with the names the documents
// define. RunRefs merges the workspace settings into the options, checks them, and reads
// documents, generated constants, usage files and baseline before it scans the sources.
// CheckReferences joins all of that into one result. The findings are then either recorded as a
// new baseline, or filtered through an existing one and printed. Usage problems throw ToolError,
// while an unreadable source is only remembered and changes the exit code at the end.
struct RefsOptions {
  std::vector<std::string> paths;
  std::vector<std::string> runtimes;
  std::vector<std::string> usages;
  std::vector<std::string> functions;
  std::vector<std::string> excludes;
  std::vector<std::string> generatedHeaders;
  bool builtinUnused = false;
  bool verbose = false;
  bool noConfig = false;
  std::string baseline;
  std::string writeBaseline;
  std::string format = "text";
  CommonOptions common;           // --json and --color
  const CLI::App* app = nullptr;  // to tell which options were given
};

// Only appends an "s": 1 gives "1 file", 0 and 2 give "0 files" and "2 files". Words with another
// plural, such as "entry", have to be spelled out by the caller.
std::string Plural(std::size_t count, const char* word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Standard input can be read once: by one runtime document, one PATH, one
// usage file or the baseline.
void CheckStandardInput(const RefsOptions& options) {
  // Counts every "-" across the baseline and the three lists. A baseline of "-" plus one PATH of
  // "-" makes 2 and is refused, because the second reader would find the stream already used up.
  std::size_t uses = options.baseline == "-" ? 1 : 0;
  for (const auto* list :
       {&options.paths, &options.runtimes, &options.usages}) {
    for (const std::string& path : *list) {
      // Checked in the same pass, so an empty PATH, --runtime or --usage value is refused before
      // anything is opened.
      if (path.empty()) {
        throw ToolError("qvfm refs: error: an empty file name");
      }
      if (path == "-") ++uses;
    }
  }
  if (uses > 1) {
    throw ToolError(
        "qvfm refs: error: \"-\" (standard input) is given more "
        "than once");
  }
}

std::vector<refs::DefinedFeatures> ReadRuntimeDocuments(
    const RefsOptions& options) {
  std::vector<refs::DefinedFeatures> documents;
  std::set<std::string> seen;
  for (const std::string& path : options.runtimes) {
    // insert() reports false in second when the label is already there. Labels are compared in the
    // form NormalLabel gives them, so two spellings that it maps to one label count as the same
    // document.
    if (!seen.insert(refs::NormalLabel(path)).second) {
      throw ToolError("qvfm refs: error: --runtime " + path +
                      " is given twice");
    }
    // Names the document when memory runs out while reading it or collecting its features; other
    // errors pass through as they are.
    try {
      documents.push_back(
          refs::RuntimeDefinedFeatures(ReadDocumentInput(path)));
    } catch (const std::bad_alloc&) {
      throw ToolError((path == "-" ? std::string("<stdin>") : path) +
                      ": error: out of memory");
    }
  }
  return documents;
}

// The usage files, each read whole and checked before any source is
// scanned.
std::vector<refs::UsageFile> ReadUsageFiles(const RefsOptions& options) {
  std::vector<refs::UsageFile> files;
  std::set<std::string> seen;
  for (const std::string& path : options.usages) {
    // The same test as for the runtime documents, with a set of its own: a path may be given once
    // as --runtime and once as --usage without being refused here.
    if (!seen.insert(refs::NormalLabel(path)).second) {
      throw ToolError("qvfm refs: error: --usage " + path + " is given twice");
    }
    files.push_back(refs::ReadUsageFile(path));
  }
  return files;
}

// "2 usage files: of 14 features, 5 referenced in code and exercised at run
// time, …".
std::string UsageSummaryText(const refs::UsageReport& usage) {
  std::string text =
      Plural(usage.files.size(), "usage file") + ": of " +
      Plural(usage.features.size(), "feature") + ", " +
      std::to_string(usage.both) + " referenced in code and exercised at run " +
      "time, " + std::to_string(usage.referencedOnly) + " only referenced, " +
      std::to_string(usage.exercisedOnly) + " only exercised, " +
      std::to_string(usage.neither) + " neither";
  // A nonzero count means the recorded runs did not keep every unknown name, so the list of
  // findings may be incomplete and the summary says so.
  if (usage.unknownDropped != 0) {
    text += " (the runs dropped " + std::to_string(usage.unknownDropped) +
            " further unknown names: some undefined-at-runtime findings may be "
            "missing)";
  }
  return text;
}

// The summary of the join, with each defined feature's two answers.
nlohmann::ordered_json UsageJson(const refs::UsageReport& usage,
                                 bool withFeatures) {
  using Json = nlohmann::ordered_json;
  Json out = {{"files", usage.files},
              {"referencedAndExercised", usage.both},
              {"referencedOnly", usage.referencedOnly},
              {"exercisedOnly", usage.exercisedOnly},
              {"neither", usage.neither},
              {"unknownDropped", usage.unknownDropped}};
  // The per-feature list can be long, so the caller chooses: the JSON output asks for it, the
  // SARIF output takes the counts alone.
  if (!withFeatures) return out;
  Json features = Json::array();
  for (const refs::UsageReport::Feature& feature : usage.features) {
    features.push_back({{"name", feature.name},
                        {"referenced", feature.referenced},
                        {"exercised", feature.exercised}});
  }
  out["features"] = std::move(features);
  return out;
}

// Writes a note as FILE:LINE:COLUMN: note: MESSAGE. Text from the scanned sources is escaped
// before Paint adds its styling, so the escaping never alters the styling itself.
void PrintNote(std::ostream& out, const located::Finding& note,
               const Style& style) {
  out << style.Paint(EscapedText(note.file) + ":" + std::to_string(note.line) +
                         ":" + std::to_string(note.column) + ":",
                     Tone::kEmphasis)
      << " " << style.Paint("note:", Tone::kQuiet) << " "
      << EscapedText(note.message) << '\n';
}

// The findings come as a separate argument because the caller has already removed those in the
// baseline, while result.findings still holds them all. The summary and the notes are taken from
// the result and are not reduced by a baseline.
nlohmann::ordered_json Json(const RefsOptions& options,
                            const refs::RefsResult& result,
                            const std::vector<refs::RefsFinding>& findings) {
  using Json = nlohmann::ordered_json;
  Json out = {{"tool", "qvfm"},
              {"version", QVFM_VERSION_STRING},
              {"runtime", options.runtimes},
              {"findings", Json::array()}};
  for (const refs::RefsFinding& finding : findings) {
    // Starts from the entry shape that lint prints too and adds the feature name, so scripts need
    // not pick it out of the message.
    Json entry = located::FindingJson(finding.finding);
    entry["name"] = finding.name;
    out["findings"].push_back(std::move(entry));
  }
  const refs::RefsSummary& summary = result.summary;
  out["summary"] = {
      {"files", summary.files},           {"bytes", summary.bytes},
      {"references", summary.references}, {"features", summary.names},
      {"attributes", summary.attributes}, {"dynamic", summary.dynamic},
      {"ambiguous", summary.ambiguous}};
  out["notes"] = Json::array();
  for (const located::Finding& note : result.notes) {
    // A note's rule field is written as "kind", which keeps notes apart from findings that break a
    // rule.
    out["notes"].push_back({{"file", note.file},
                            {"line", note.line},
                            {"column", note.column},
                            {"kind", note.rule},
                            {"message", note.message}});
  }
  if (result.usage) out["usage"] = UsageJson(*result.usage, true);
  return out;
}

// Writes to standard error, so standard output holds only findings and notes and can be piped on.
void PrintSummary(const refs::RefsResult& result, bool verbose) {
  const refs::RefsSummary& summary = result.summary;
  // Ambiguous references are mentioned only when there are some, and the hint about --verbose only
  // when it would list something and is not already on. Two dynamic and no ambiguous references
  // end the line with "2 dynamic references (--verbose lists them)".
  std::cerr << "qvfm refs: " << Plural(summary.files, "file") << ", "
            << Plural(summary.references, "reference") << " to "
            << Plural(summary.names, "feature") << ", "
            << Plural(summary.attributes, "attribute lookup") << ", "
            << Plural(summary.dynamic, "dynamic reference")
            << (summary.ambiguous != 0
                    ? ", " + Plural(summary.ambiguous, "ambiguous reference")
                    : std::string())
            << (summary.dynamic + summary.ambiguous != 0 && !verbose
                    ? " (--verbose lists them)"
                    : "")
            << '\n';
  if (result.usage) {
    std::cerr << "qvfm refs: " << UsageSummaryText(*result.usage) << '\n';
  }
  if (summary.hintsStopped) {
    std::cerr << "qvfm refs: too many undefined names to suggest a defined "
                 "one for each (is a --runtime document missing?)\n";
  }
}

// The --function wrappers; a spelling that names no function is a usage
// error.
refs::ScanSettings ScanSettingsOf(const RefsOptions& options) {
  refs::ScanSettings settings;
  for (const std::string& spec : options.functions) {
    refs::Wrapper wrapper;
    std::string why;
    // ParseWrapper fills either the wrapper or the reason it failed. The first bad spelling ends
    // the command, so no scan runs with only part of the wrappers.
    if (!refs::ParseWrapper(spec, wrapper, why)) {
      throw ToolError("qvfm refs: error: --function " + Quoted(spec) + ": " +
                      why);
    }
    settings.wrappers.push_back(std::move(wrapper));
  }
  return settings;
}

// Usage errors, before anything is read.
located::FindingFormat CheckUsage(const CLI::App& app,
                                  const RefsOptions& options) {
  const located::FindingFormat format =
      located::ChosenFormat(app, options.format, options.common.output.json);
  if (options.paths.empty()) {
    throw ToolError(
        "qvfm refs: error: give PATH... (source files or directories)");
  }
  // Asks the parser whether the option was given, because the string alone cannot tell a missing
  // --baseline from --baseline "". The second form is refused below.
  const bool baseline = app.count("--baseline") != 0;
  const bool writeBaseline = app.count("--write-baseline") != 0;
  if (baseline && writeBaseline) {
    throw ToolError(
        "qvfm refs: error: --baseline and --write-baseline cannot be "
        "combined");
  }
  if ((baseline && options.baseline.empty()) ||
      (writeBaseline && options.writeBaseline.empty())) {
    throw ToolError(std::string("qvfm refs: error: ") +
                    (baseline ? "--baseline" : "--write-baseline") +
                    ": an empty file name");
  }
  if (options.writeBaseline == "-") {
    throw ToolError(
        "qvfm refs: error: --write-baseline needs a file name (\"-\" would "
        "mix the baseline with the summary)");
  }
  // Comes after the PATH check but before any file is opened, while every "-" can still be
  // counted.
  CheckStandardInput(options);
  for (const std::string& glob : options.excludes) {
    if (glob.empty()) {
      throw ToolError("qvfm refs: error: --exclude: an empty GLOB");
    }
  }
  // Options that the chosen output would ignore.
  if (options.verbose && format != located::FindingFormat::kText) {
    throw ToolError(
        "qvfm refs: error: --verbose lists notes in text output; JSON always "
        "holds them, SARIF and GitHub output never");
  }
  // get_option_no_throw returns null for an unknown name, so the count() below relies on
  // AddFormatOption having registered "--format" on this command.
  const CLI::Option* formatOption = app.get_option_no_throw("--format");
  // Looks at whether --format was given, not at its value: the value is "text" by default, and an
  // explicit --format text would be ignored just the same.
  if (!options.writeBaseline.empty() &&
      (options.common.output.json || formatOption->count() > 0)) {
    throw ToolError(
        "qvfm refs: error: --write-baseline prints no findings, so --json "
        "and --format would be ignored");
  }
  return format;
}

void PrintFindings(located::FindingFormat format, const RefsOptions& options,
                   const refs::RefsResult& result,
                   const std::vector<refs::RefsFinding>& findings) {
  // The printers in located take plain findings, so the feature name that a RefsFinding adds is
  // dropped here. Only the JSON form needs it and works from the original list.
  std::vector<located::Finding> plain;
  plain.reserve(findings.size());
  for (const refs::RefsFinding& finding : findings) {
    plain.push_back(finding.finding);
  }
  // JSON, SARIF and GitHub output return from inside the switch. Text breaks out to the code
  // below, which makes it the only form that prints notes line by line and a summary on standard
  // error.
  switch (format) {
    case located::FindingFormat::kJson:
      PrintJson(std::cout, Json(options, result, findings));
      return;
    case located::FindingFormat::kSarif: {
      nlohmann::ordered_json log =
          located::SarifLog(plain, refs::RefsRules(), located::LintHelpUri());
      if (result.usage) {
        // SARIF allows a free-form property bag on a run, and the usage counts go there. The
        // assignment replaces the whole "properties" value of the first run, so anything SarifLog
        // put there would be lost.
        log["runs"][0]["properties"] = {
            {"qvfmUsage", UsageJson(*result.usage, false)}};
      }
      PrintJson(std::cout, log);
      return;
    }
    case located::FindingFormat::kGithub:
      located::PrintGithubCommands(std::cout, plain);
      // Workflow commands have no place for a summary, so the usage counts are sent as one extra
      // notice without a file position.
      if (result.usage) {
        std::cout << "::notice title=qvfm refs --usage::"
                  << located::GithubMessage(
                         EscapedText(UsageSummaryText(*result.usage)))
                  << '\n';
      }
      return;
    case located::FindingFormat::kText:
      break;
  }
  const Style style(options.common.output.Color(), stdout);
  for (const located::Finding& finding : plain) {
    located::PrintFinding(std::cout, finding, style);
  }
  if (options.verbose) {
    for (const located::Finding& note : result.notes) {
      PrintNote(std::cout, note, style);
    }
  }
  PrintSummary(result, options.verbose);
}

// The constants of qvfm generate headers: those of the --generated ones,
// else those the identifier rule gives the documents' features.
refs::GeneratedConstants GeneratedConstantsOf(
    const RefsOptions& options,
    const std::vector<refs::DefinedFeatures>& runtime,
    const refs::DefinedFeatures& builtin) {
  // Headers given with --generated replace the computed constants altogether; the two sources are
  // not mixed. A constant missing from the given headers is therefore not filled in by the
  // identifier rule.
  if (options.generatedHeaders.empty()) {
    return refs::ConstantsByRule(runtime, builtin);
  }
  refs::GeneratedConstants constants;
  for (const std::string& header : options.generatedHeaders) {
    // Not const, because merge() moves elements out of the object it reads from.
    refs::GeneratedConstants read = refs::ReadGeneratedHeader(header);
    constants.handles.merge(read.handles);
    constants.names.merge(read.names);
  }
  return constants;
}

// The options under `.qvfm.json` of the current directory, the workspace
// root as an editor opens it: each of --runtime, --function and --exclude
// given replaces the file's key ("runtime", "functions", "excludes").
RefsOptions WithSettingsFile(const CLI::App& app, RefsOptions options) {
  refs::WorkspaceSettings settings;
  // --no-config is tested first, so the file is not even read then. When there is nothing to
  // apply, the options come back as they were given.
  if (options.noConfig || !refs::ApplySettingsFile("", settings)) {
    return options;
  }
  // A given option replaces the file's list and does not extend it: with two runtime documents in
  // the file and --runtime c.json on the command line, only c.json is used. The test is the
  // parser's count, so the command line wins whatever value it holds.
  if (app.count("--runtime") == 0) options.runtimes = settings.runtime;
  if (app.count("--function") == 0) options.functions = settings.functions;
  if (app.count("--exclude") == 0) options.excludes = settings.excludes;
  return options;
}

int RunRefs(const CLI::App& app, const RefsOptions& given) {
  // The merge has to come before CheckUsage, so that values from the settings file pass the same
  // checks as those from the command line.
  const RefsOptions options = WithSettingsFile(app, given);
  const located::FindingFormat format = CheckUsage(app, options);
  refs::ScanSettings settings = ScanSettingsOf(options);
  const std::vector<refs::DefinedFeatures> runtime =
      ReadRuntimeDocuments(options);
  const refs::DefinedFeatures builtin = refs::BuiltinDefinedFeatures();
  // Must stay alive until CheckReferences returns, because both the scan settings and the check
  // settings hold a pointer to it. The same goes for usage below.
  const refs::GeneratedConstants generated =
      GeneratedConstantsOf(options, runtime, builtin);
  const std::vector<refs::UsageFile> usageFiles = ReadUsageFiles(options);
  const refs::UsageJoin usage(usageFiles);
  settings.generated = &generated;
  std::set<refs::BaselineKey> baseline;
  // Read before the scan, so a bad baseline file fails at once and not after a long walk through
  // the sources.
  if (!options.baseline.empty()) {
    baseline = refs::ReadBaseline(options.baseline);
  }
  const std::vector<refs::ScannedFile> scanned = refs::ScanFiles(
      refs::CollectSources(options.paths, options.excludes), settings);
  // An unreadable source is reported; the others are still checked. One
  // deleted while the tree was walked is no longer part of it.
  bool unreadable = false;
  for (const refs::ScannedFile& file : scanned) {
    // A vanished file is skipped even though it may carry an error: it neither prints a message
    // nor affects the exit code.
    if (file.error.empty() || file.vanished) continue;
    std::cerr << EscapedText(file.error) << '\n';
    unreadable = true;
  }
  // Receives every scanned file, the unreadable ones included. The usage join is passed as null
  // when no --usage file was given, so that a run without usage data is not taken for one where
  // nothing was exercised.
  const refs::RefsResult result = refs::CheckReferences(
      scanned, runtime, builtin,
      refs::RefsSettings{options.builtinUnused, &generated,
                         usageFiles.empty() ? nullptr : &usage});
  // Applies only when nothing was unreadable. If a source could not be read, its message has
  // already been printed and the exit code below reports the failure.
  if (result.summary.files == 0 && !unreadable) {
    // Every feature would be "unused": say what went wrong instead.
    throw ToolError(
        "qvfm refs: error: no C++ source file scanned (the PATHs hold none, "
        "or --exclude skips them all)");
  }
  if (!options.writeBaseline.empty()) {
    // Records the complete list of findings, since CheckUsage does not let --baseline be combined
    // with this. The number of entries is reported next to the number of findings because the two
    // need not be equal.
    const std::size_t entries =
        refs::WriteBaseline(options.writeBaseline, result.findings);
    std::cerr << "qvfm refs: wrote " << entries
              << (entries == 1 ? " baseline entry" : " baseline entries")
              << " for " << Plural(result.findings.size(), "finding") << " to "
              << EscapedText(options.writeBaseline) << '\n';
    // Findings do not fail this run, because recording them was its purpose. An unreadable source
    // still does: the new baseline may lack what that file would have added.
    return unreadable ? kExitUsage : kExitSuccess;
  }
  // Without --baseline the set is empty and there is nothing to suppress. The filter runs after
  // the check, so the summary counts stay those of the full scan.
  const std::vector<refs::RefsFinding> findings =
      refs::WithoutBaseline(result.findings, baseline);
  PrintFindings(format, options, result, findings);
  // Outranks the findings, as in lint: an incomplete scan must not look like an ordinary result,
  // even when no finding is left.
  if (unreadable) return kExitUsage;
  return findings.empty() ? kExitSuccess : kExitFindings;
}

}  // namespace

// Offers only the shared output options; documents, settings and baseline have options of their
// own here. PATH is not marked as required, so a call without one reaches CheckUsage and gets its
// message.
Command AddRefsCommand(CLI::App& parent) {
  return AddCommand<RefsOptions>(
      parent, "refs",
      "Check the feature names C++ code passes to the library against the "
      "documents: undefined names in code, unused features in documents, "
      "and with --usage the names recorded runs queried",
      kOutputOptions,
      [](CLI::App& a, RefsOptions& o) {
        a.add_option("PATH", o.paths,
                     "Source files, or directories scanned recursively for "
                     "C++ sources (\"-\" reads standard input)");
        // A list option would otherwise take every following word as a value. With
        // allow_extra_args(false) each --runtime takes one, so "--runtime a.json src" leaves "src"
        // as a PATH. The other repeatable options need it for the same reason.
        a.add_option("--runtime", o.runtimes,
                     "Runtime feature document; repeatable")
            ->type_name("FILE")
            ->allow_extra_args(false);
        a.add_option("--usage", o.usages,
                     "A usage file of qv::WriteFeatureUsage, joined with the "
                     "scan; repeatable (several runs or processes)")
            ->type_name("FILE")
            ->allow_extra_args(false);
        a.add_option("--function", o.functions,
                     "A host wrapper that takes a feature name: NAME or "
                     "Ns::NAME, with :INDEX for the argument (default 1); "
                     "repeatable")
            ->type_name("NAME[:INDEX]")
            ->allow_extra_args(false);
        a.add_option("--exclude", o.excludes,
                     "Skip files and directories whose path or name "
                     "matches; repeatable")
            ->type_name("GLOB")
            ->allow_extra_args(false);
        a.add_option("--generated", o.generatedHeaders,
                     "A header of qvfm generate whose constants the code "
                     "uses (default: the identifiers its rule gives the "
                     "documents' features); repeatable")
            ->type_name("HEADER")
            ->allow_extra_args(false);
        a.add_flag("--builtin-unused", o.builtinUnused,
                   "Report unused built-in features too");
        a.add_flag("--verbose", o.verbose,
                   "List dynamic references and attribute names");
        a.add_flag("--no-config", o.noConfig,
                   "Ignore .qvfm.json in the current directory");
        a.add_option("--baseline", o.baseline,
                     "Suppress the findings recorded in FILE")
            ->type_name("FILE");
        a.add_option("--write-baseline", o.writeBaseline,
                     "Record the findings in FILE and exit 0")
            ->type_name("FILE");
        located::AddFormatOption(a, o.format);
        // RunRefs asks the application which options were given, but the run function receives
        // only the options, so the pointer travels inside them.
        o.app = &a;
      },
      [](const RefsOptions& o) { return RunRefs(*o.app, o); });
}

}  // namespace qvfm_tool
