/*
 * Turns one resolution of a feature name into sentences and JSON. Explain() runs the library's
 * resolver with a recorder, words the recorded steps through the Describe helpers, then looks up
 * the stage and the properties with a second observer and attaches a reason to each. The result is
 * a plain Explanation that the JSON and text writers render without going back to the manager. A
 * step carries its sentence, tone and JSON fields together, so both outputs stay in line. Strings
 * are stored raw, and only the text printer escapes them.
 */
#include "cli/explanation.h"

#include "cli/terminal_text.h"

#include <ostream>

#include "cli/feature_row.h"
#include "cli/names.h"
#include "cli/resolution_recorder.h"
#include "documents/vocabulary.h"

namespace qvfm_tool {

namespace {

using qv::detail::DocumentMap;
using qv::detail::FeatureSource;
using Kind = ResolutionStep::Kind;

// Taken from the vocabulary, so that messages spell the mark as the documents do.
constexpr std::string_view kMark = qv::vocabulary::kConfigurableAttribute;

// An absent stage becomes JSON null, so the "stage" key is there whether or not the document holds
// the name.
nlohmann::json StageJson(
    const std::optional<qv::QVFeatureEnableStage::LifeCycleStage>& stage) {
  if (!stage) return nullptr;
  return StageName(*stage);
}

// Which document put the configurable mark on `name`.
std::string MarkOrigin(const LoadedManager& loaded, const std::string& name) {
  // The built-in document is looked at first, so a name marked in both is reported as "built-in".
  // A name marked in neither would come out as "runtime", so call this only for a name known to be
  // marked.
  return loaded.builtinDocument.configurableInRelease.count(name) != 0
             ? "built-in"
             : "runtime";
}

// `flag` tells whether an override was found, and `value` is read only then. A found override of
// false reads "override: NAME=false was pushed and decides".
ExplanationStep DescribeOverride(const ResolutionStep& step,
                                 const std::string& name) {
  if (!step.flag) {
    return {"override: none for " + Quoted(name),
            Tone::kPlain,
            {{"step", "override"}, {"found", false}}};
  }
  return {"override: " + name + "=" + (step.value ? "true" : "false") +
              " was pushed and decides",
          Tone::kEmphasis,
          {{"step", "override"}, {"found", true}, {"value", step.value}}};
}

// Here `flag` means that the name carries the mark, which is the precondition of MarkOrigin().
ExplanationStep DescribeConfigurable(const ResolutionStep& step,
                                     const LoadedManager& loaded,
                                     const std::string& name) {
  if (step.flag) {
    const std::string origin = MarkOrigin(loaded, name);
    return {"runtime document may decide: " + Quoted(name) + " is marked " +
                std::string(kMark) + " by the " + origin + " document",
            Tone::kPlain,
            {{"step", "configurable"}, {"marked", true}, {"markedBy", origin}}};
  }
  std::string text = "runtime document may not decide: " + Quoted(name) +
                     " is not marked " + std::string(kMark);
  // Without the mark a runtime entry has no effect, so one that exists is mentioned to explain why
  // it did not count. Only the sentence says so; the JSON fields are the same either way.
  const auto& runtime = loaded.runtimeDocument.stages;
  if (const auto it = runtime.find(name); it != runtime.end()) {
    text += " (its runtime entry, " + StageName(it->second) + ", is ignored)";
  }
  return {text,
          Tone::kPlain,
          {{"step", "configurable"}, {"marked", false}, {"markedBy", nullptr}}};
}

// The tone follows the step's own `stageEnabled` rather than a judgement of the stage made here. A
// missing entry is no verdict, only a move to the next source, hence the quiet tone.
ExplanationStep DescribeEntry(const ResolutionStep& step,
                              const std::string& name) {
  const std::string document = MapName(step.map);
  nlohmann::json json = {
      {"step", "entry"},
      {"document", step.map == DocumentMap::kRuntime ? "runtime" : "built-in"},
      {"stage", StageJson(step.stage)}};
  if (!step.stage) {
    return {document + ": no entry " + Quoted(name) + ", next source",
            Tone::kQuiet, std::move(json)};
  }
  return {document + ": " + Quoted(name) + " is " + StageName(*step.stage),
          step.stageEnabled ? Tone::kGood : Tone::kBad, std::move(json)};
}

ExplanationStep DescribeAncestor(const ResolutionStep& step,
                                 std::string_view path) {
  const std::string document = MapName(step.map);
  // An ancestor blocks only if the document holds it and its stage is not enabled; one that is not
  // held leaves the features below it alone.
  const bool blocks = step.stage && !step.stageEnabled;
  nlohmann::json json = {
      {"step", "ancestor"},
      {"document", step.map == DocumentMap::kRuntime ? "runtime" : "built-in"},
      {"path", path},
      {"stage", StageJson(step.stage)},
      {"blocks", blocks}};
  if (!step.stage) {
    return {document + ": ancestor " + Quoted(path) +
                " is not held there, so it does not block",
            Tone::kQuiet, std::move(json)};
  }
  if (blocks) {
    return {document + ": ancestor " + Quoted(path) +
                " is Disabled and blocks every feature below it",
            Tone::kBad, std::move(json)};
  }
  return {document + ": ancestor " + Quoted(path) + " is " +
              StageName(*step.stage) + ", does not block",
          Tone::kPlain, std::move(json)};
}

ExplanationStep DescribeTracking(const ResolutionStep& step) {
  return {step.flag ? "the name is recorded as queried (tracking is on)"
                    : "tracking has ended: the name is not recorded",
          Tone::kQuiet,
          {{"step", "tracking"}, {"recorded", step.flag}}};
}

// The step that decided, in a few words, for diff's reasons.
std::string Summarise(const ResolutionRecorder& recorder,
                      const std::string& name) {
  if (recorder.source() == FeatureSource::kNone) {
    return name.empty() ? "the empty name is never enabled"
                        : "no source holds it";
  }
  // Holds the name's own entry while the loop goes on, because a blocking ancestor in the same
  // document outranks it. If the name's entry is enabled but its parent is Disabled, the loop
  // returns the ancestor's sentence and the entry is never used.
  const ResolutionStep* entry = nullptr;
  for (const ResolutionStep& step : recorder.steps()) {
    if (recorder.source() == FeatureSource::kOverride &&
        step.kind == Kind::kOverride && step.flag) {
      return std::string("override ") + (step.value ? "true" : "false");
    }
    // True when both sides are runtime or neither is, which skips steps of the document that did
    // not decide. The map is compared for steps of every kind, so the kind tests below are still
    // needed.
    const bool inDecidingMap = (step.map == DocumentMap::kRuntime) ==
                               (recorder.source() == FeatureSource::kRuntime);
    if (!inDecidingMap) continue;
    if (step.kind == Kind::kEntry && step.stage) entry = &step;
    if (step.kind == Kind::kAncestor && step.stage && !step.stageEnabled) {
      return "ancestor " + std::string(recorder.PathOf(step)) +
             " is Disabled in the " + MapName(step.map);
    }
  }
  // With no entry recorded in the deciding document, the bare name of the source has to do.
  if (entry == nullptr) return SourceName(recorder.source());
  return "the " + MapName(entry->map) + " says " + StageName(*entry->stage);
}

// What the library's stage and property lookups report about themselves.
struct LookupReport : qv::detail::NoResolutionObserver {
  // One report serves both lookups in Explain(): each hook writes a field of its own, so the
  // second lookup does not disturb what the first one left. `propertiesReported` stays false
  // unless the hook is called with true.
  void OnStage(qv::detail::StageSource source) { stageSource = source; }
  void OnPropertiesReported(bool reported) { propertiesReported = reported; }

  qv::detail::StageSource stageSource{};
  bool propertiesReported = false;
};

// `answerSource` is needed because the stage may come from the runtime document although something
// else, such as an override, decided the answer; the longer wording points that out. kNotReported
// leaves the switch for the last return.
std::string StageReason(qv::detail::StageSource stageSource,
                        FeatureSource answerSource) {
  using qv::detail::StageSource;
  switch (stageSource) {
    case StageSource::kDisabledAnswer:
      return "every feature whose answer is disabled reports Disabled";
    case StageSource::kRuntimeEntry:
      return answerSource == FeatureSource::kRuntime
                 ? "the runtime document's stage"
                 : "the runtime document's stage, reported although the "
                   "runtime document did not decide the answer";
    case StageSource::kOverride:
      return "from the override: true gives Release";
    case StageSource::kNotReported:
      break;
  }
  return "the built-in document's stages are never reported: a feature "
         "enabled only by it reports Disabled";
}

// How many properties the two documents give `name`.
std::size_t PropertiesHeld(const LoadedManager& loaded,
                           const std::string& name) {
  // A plain sum, not a merge: two properties in the runtime document and one in the built-in
  // document give 3, even if a property name occurs in both.
  std::size_t held = 0;
  for (const qv::FeatureDocument* document :
       {&loaded.runtimeDocument, &loaded.builtinDocument}) {
    const auto it = document->properties.find(name);
    if (it != document->properties.end()) held += it->second.size();
  }
  return held;
}

// Withheld properties are tested first, so "give none" is said only when `held` is 0. The ending
// follows the count: 1 gives "1 property", 2 gives "2 properties".
std::string PropertiesReason(bool reported, std::size_t held) {
  if (!reported && held != 0) {
    return "the documents give " + std::to_string(held) + " propert" +
           (held == 1 ? "y" : "ies") +
           ", reported only while the feature is enabled";
  }
  if (held == 0) return "the documents give none";
  return "from the documents, the runtime document's first";
}

}  // namespace

// `loaded.manager` must be set, as it is dereferenced unchecked. Resolution comes first, since the
// source, the steps, the summary and the stage reason all depend on what it recorded.
Explanation Explain(LoadedManager& loaded, const std::string& name,
                    bool describeSteps) {
  Explanation e;
  e.name = name;
  ResolutionRecorder recorder;
  e.enabled = qv::detail::ResolveFeature(*loaded.manager, name, recorder);
  e.source = recorder.source();
  if (name.empty()) {
    e.steps.push_back({"the empty name is never enabled and never recorded",
                       Tone::kPlain,
                       {{"step", "empty-name"}}});
  }
  for (const ResolutionStep& step : recorder.steps()) {
    // Skips only the wording of the steps. The recorder still holds them, and Summarise() below
    // reads them in either case.
    if (!describeSteps) break;
    switch (step.kind) {
      case Kind::kTracking:
        e.steps.push_back(DescribeTracking(step));
        break;
      case Kind::kOverride:
        e.steps.push_back(DescribeOverride(step, name));
        break;
      case Kind::kConfigurable:
        e.steps.push_back(DescribeConfigurable(step, loaded, name));
        break;
      case Kind::kEntry:
        e.steps.push_back(DescribeEntry(step, name));
        break;
      case Kind::kAncestor:
        e.steps.push_back(DescribeAncestor(step, recorder.PathOf(step)));
        break;
    }
  }
  e.summary = Summarise(recorder, name);
  // Reads, for example, "enabled, decided by the override"; for a document, MapName() supplies the
  // last words.
  e.decision = AnswerName(e.enabled) +
               (e.source == FeatureSource::kNone
                    ? std::string(": no source holds it")
                    : ", decided by the " +
                          (e.source == FeatureSource::kOverride
                               ? std::string("override")
                               : MapName(e.source == FeatureSource::kRuntime
                                             ? DocumentMap::kRuntime
                                             : DocumentMap::kBuiltin)));
  LookupReport report;
  e.stage = qv::detail::ResolveFeatureStage(*loaded.manager, name, report);
  e.stageReason = StageReason(report.stageSource, e.source);
  qv::detail::ResolveFeatureProperties(*loaded.manager, name, e.properties,
                                       report);
  e.propertiesReason =
      PropertiesReason(report.propertiesReported, PropertiesHeld(loaded, name));
  return e;
}

nlohmann::json ExplanationJson(const Explanation& e) {
  nlohmann::json steps = nlohmann::json::array();
  for (const ExplanationStep& step : e.steps) {
    // A copy, since the explanation is const; the sentence joins the step's structured fields
    // under "text".
    nlohmann::json json = step.json;
    json["text"] = step.text;
    steps.push_back(std::move(json));
  }
  // An array of name and value pairs keeps the order of the properties and any repeated name,
  // which an object keyed by name would lose.
  nlohmann::json properties = nlohmann::json::array();
  for (const auto& [key, value] : e.properties) {
    properties.push_back({{"name", key}, {"value", value}});
  }
  return {{"name", e.name},
          {"enabled", e.enabled},
          {"source", SourceName(e.source)},
          {"steps", std::move(steps)},
          {"decision", e.decision},
          {"stage", StageName(e.stage)},
          {"stageReason", e.stageReason},
          {"properties", std::move(properties)},
          {"propertiesReason", e.propertiesReason}};
}

void PrintExplanation(std::ostream& out, const Explanation& e,
                      const Style& style) {
  // Names and values are escaped: a control character in a name cannot
  // forge a line of its own.
  out << style.Paint(e.name.empty() ? "\"\"" : EscapedText(e.name),
                     Tone::kEmphasis)
      << '\n';
  int number = 1;
  for (const ExplanationStep& step : e.steps) {
    // Escaping comes before painting; the other way round it would also escape the colour
    // sequences that Paint() adds. The numbers are given here, from 1, and are not part of the
    // step.
    out << "  " << number++ << ". "
        << style.Paint(EscapedText(step.text), step.tone) << '\n';
  }
  out << "  => "
      << style.Paint(EscapedText(e.decision),
                     e.enabled ? Tone::kGood : Tone::kBad)
      << '\n';
  out << "  GetFeatureStage: " << StageName(e.stage) << " ("
      << EscapedText(e.stageReason) << ")\n";
  // An empty list prints as "none", and the reason in brackets tells whether the documents hold
  // nothing or the feature is not enabled.
  out << "  GetFeatureProperties: "
      << EscapedText(e.properties.empty() ? std::string("none")
                                          : PropertiesText(e.properties))
      << " (" << EscapedText(e.propertiesReason) << ")\n";
}

}  // namespace qvfm_tool
