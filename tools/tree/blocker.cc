/*
 * Picks the one blocker to report for a disabled feature. The constructor collects the filter
 * rejections of the loaded documents; Find then goes by the source that decided the answer, and
 * FromDocument searches that document's recorded steps, preferring a filter rejection to a bare
 * Disabled stage. The recorder must hold the resolution of the same name, and the LoadedManager is
 * kept by reference, so it must outlive the finder.
 */
#include "tree/blocker.h"

#include <utility>

#include "cli/names.h"
#include "documents/builtin_document.h"

namespace qvfm_tool {

namespace {

using qv::detail::DocumentMap;
using qv::detail::FeatureSource;
using Kind = ResolutionStep::Kind;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

Blocker FilterBlocker(const std::string& name,
                      const FilterRejection& rejection) {
  const bool config = rejection.filter == FilterRejection::Filter::kConfig;
  std::string text =
      (config ? "build filter config=" : "platform filter platform=") +
      Quoted(rejection.value);
  // A rejection of "A" with the value "win", asked for "A/B", reads: platform filter
  // platform="win" of A. Asked for "A" itself, it ends after the value.
  if (rejection.path != name) text += " of " + rejection.path;
  return {config ? "config" : "platform", rejection.path, text};
}

}  // namespace

BlockerFinder::BlockerFinder(const LoadedManager& loaded) : loaded_(loaded) {
  if (loaded.runtime) {
    runtimeRejections_ =
        FindFilterRejections(loaded.runtime->text, loaded.platform);
  }
  builtinRejections_ =
      FindFilterRejections(qv::detail::BuiltinDocumentText(), loaded.platform);
}

std::optional<Blocker> BlockerFinder::Find(
    const std::string& name, const ResolutionRecorder& recorder) const {
  if (recorder.answer()) return std::nullopt;
  switch (recorder.source()) {
    case FeatureSource::kOverride:
      return Blocker{"override", name, "override " + name + "=false"};
    case FeatureSource::kRuntime:
      return FromDocument(name, DocumentMap::kRuntime, recorder);
    case FeatureSource::kBuiltin:
    case FeatureSource::kNone:
      break;
  }
  // A runtime entry that would enable the feature but may not decide.
  const auto& runtime = loaded_.manager->RuntimeFeatures();
  // This comes before the undefined case because the source can be kNone while the runtime
  // document does hold the name.
  if (const auto entry = runtime.find(name);
      entry != runtime.end() && static_cast<bool>(entry->second)) {
    return Blocker{"not-configurable", name,
                   "not configurableInRelease: the runtime document's " +
                       StageName(entry->second) + " is ignored"};
  }
  if (recorder.source() == FeatureSource::kNone) {
    return Blocker{"undefined", name, "no document defines it"};
  }
  return FromDocument(name, DocumentMap::kBuiltin, recorder);
}

std::optional<Blocker> BlockerFinder::FromDocument(
    const std::string& name, DocumentMap map,
    const ResolutionRecorder& recorder) const {
  const auto& rejections =
      map == DocumentMap::kRuntime ? runtimeRejections_ : builtinRejections_;
  const std::string document = MapName(map);
  // The first disabled ancestor in recorded order is reported; steps of the other document and
  // ancestors without a stage are passed over.
  for (const ResolutionStep& step : recorder.steps()) {
    if (step.kind != Kind::kAncestor || step.map != map || !step.stage ||
        step.stageEnabled) {
      continue;
    }
    std::string_view path = recorder.PathOf(step);
    // Rejections are looked up without a trailing slash, so "A/" becomes "A"; a lone "/" is kept.
    if (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const std::string ancestor(path);
    if (const auto found = rejections.find(ancestor);
        found != rejections.end()) {
      // The reason stays "config" or "platform" here; only the text mentions the ancestor.
      Blocker blocker = FilterBlocker(name, found->second);
      blocker.text = "ancestor " + ancestor + ": " + blocker.text;
      return blocker;
    }
    std::string text = "ancestor " + ancestor;
    text.append(" is ").append(StageName(*step.stage));
    text.append(" in the ").append(document);
    return Blocker{"ancestor", ancestor, std::move(text)};
  }
  // Reached only when no ancestor blocks, so the cause lies with the feature's own entry.
  if (const auto found = rejections.find(name); found != rejections.end()) {
    return FilterBlocker(name, found->second);
  }
  return Blocker{"stage", name, "own stage is Disabled in the " + document};
}

}  // namespace qvfm_tool
