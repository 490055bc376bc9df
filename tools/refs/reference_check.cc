/*
 * Turns the references found in scanned files into findings and notes. Each argument is first
 * resolved to no name, one name or several, using the constants of the tree and then the generated
 * ones. Checker notes what is dynamic, ambiguous or an attribute, and checks a single name against
 * the documents and, if given, the recorded usage. Meanwhile it gathers the referenced names.
 * Unused features can only be told from the full set, so Finish() comes after the last ScanFile().
 */
#include "refs/reference_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "cli/names.h"
#include "refs/constant_scopes.h"
#include "refs/name_hints.h"

namespace qvfm_tool::refs {

namespace {

struct Resolved {
  // The feature names the argument may be: one when known, several when a
  // constant is defined with different strings in its scope, none when not
  // known as text (`why` may say why).
  std::vector<std::string> names;
  // Set only when `names` is empty. It stays empty for a kDynamic argument, whose note then shows
  // just the call.
  std::string why;
};

// The tree's values of constant `name`, or else the string of the generated
// name constant so called (kept in `generated`, which outlives the result).
const ConstantValues& WithGenerated(const ConstantValues& values,
                                    const std::string& name,
                                    const GeneratedConstants* generated) {
  // The tree wins even when it gives several values. If neither side knows the name, the empty
  // `values` comes back, which the caller takes as unresolved.
  if (!values.empty() || generated == nullptr) return values;
  const auto found = generated->names.find(name);
  return found == generated->names.end() ? values : found->second;
}

// The strings a kIdentifier argument of files[file] stands for.
Resolved ResolvePieces(const SourceReference& reference, std::size_t file,
                       ConstantScopes& scopes,
                       const GeneratedConstants* generated) {
  // Starts with one empty string so that the first piece has something to extend. The text
  // "Atlas/" followed by a constant with the values "A" and "B" gives {"Atlas/"} and then
  // {"Atlas/A", "Atlas/B"}.
  std::vector<std::string> joined = {std::string()};
  for (const ArgumentPiece& piece : reference.pieces) {
    if (!piece.name) {
      for (std::string& name : joined) name += piece.text;
      continue;
    }
    const ConstantValues& values =
        WithGenerated(scopes.Find(file, piece.text), piece.text, generated);
    // One unknown piece leaves the whole argument unresolved, since a partial name could match the
    // wrong feature. The piece is named only when there are several; with one, the call shown in
    // the note already points to it.
    if (values.empty()) {
      const std::string why = "not a string constant of the scanned tree";
      return {{},
              reference.pieces.size() == 1 ? why : piece.text + " is " + why};
    }
    // Only one piece may have alternatives. Two constants with two values each would give four
    // names, and nothing here tells which values belong together.
    if (values.size() > 1 && joined.size() > 1) {
      return {{}, "more than one of its constants has several values"};
    }
    std::vector<std::string> next;
    for (const std::string& name : joined) {
      for (const std::string& value : values) next.push_back(name + value);
    }
    joined = std::move(next);
  }
  return {std::move(joined), {}};
}

// A reference that falls out of the switch is dynamic: it gets no names and no reason.
Resolved Resolve(const SourceReference& reference, std::size_t file,
                 ConstantScopes& scopes, const GeneratedConstants* generated) {
  switch (reference.argument) {
    case ArgumentKind::kLiteral:
      return {{reference.value}, {}};
    case ArgumentKind::kIdentifier:
      return ResolvePieces(reference, file, scopes, generated);
    case ArgumentKind::kDynamic:
      break;
  }
  return {};
}

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) {
    text += (text.empty() ? "" : ", ") + Quoted(name);
  }
  return text;
}

std::string DynamicText(const SourceReference& reference,
                        const Resolved& resolved) {
  return reference.function + "(" + reference.value + ")" +
         (resolved.why.empty() ? std::string() : ": " + resolved.why);
}

// Several names count as not known here, just like none, so callers that treat the two differently
// must test the size first.
bool Known(const Resolved& resolved) { return resolved.names.size() == 1; }

// `index` is the reference's place in file.scan.references; file.positions is read as running
// parallel to it.
located::Finding At(const ScannedFile& file, std::size_t index,
                    std::string rule, std::string message) {
  const located::Position at = file.positions[index];
  located::Finding finding{file.label, at.line, at.column, std::move(rule),
                           std::move(message)};
  finding.utf16Column = at.utf16Column;  // SARIF counts UTF-16 code units
  return finding;
}

// Serves one check: ScanFile() for each file, then Finish() once, which moves the result out. It
// keeps references to the documents and the usage pointer, so these must outlive it.
class Checker {
 public:
  // DefinedNames() reads runtime_ and builtin_ and fills defined_ as a side effect, so building
  // hints_ also prepares the lookup that the checks use.
  Checker(const std::vector<DefinedFeatures>& runtime,
          const DefinedFeatures& builtin, const UsageJoin* usage)
      : runtime_(runtime),
        builtin_(builtin),
        usage_(usage),
        hints_(DefinedNames()) {}

  void ScanFile(const std::vector<ScannedFile>& files, std::size_t index,
                ConstantScopes& scopes, const GeneratedConstants* generated) {
    const ScannedFile& file = files[index];
    // A skipped file adds nothing to the counts but keeps its place in `files`, so the indexes
    // used for scope lookups still fit.
    if (!file.error.empty()) return;  // reported, or deleted meanwhile
    ++result_.summary.files;
    result_.summary.bytes += file.bytes;
    const auto& references = file.scan.references;
    for (std::size_t i = 0; i < references.size(); ++i) {
      const SourceReference& reference = references[i];
      const Resolved resolved = Resolve(reference, index, scopes, generated);
      // Attributes are sorted out first, whatever they resolve to. Their names never enter
      // referenced_, so naming an attribute does not make a feature of that name count as used.
      if (reference.kind == ReferenceKind::kAttribute) {
        AddAttribute(file, i, reference, resolved);
      } else if (resolved.names.size() > 1) {
        AddAmbiguous(file, i, reference, resolved);
      } else if (!Known(resolved)) {
        // Without a name nothing can be added to referenced_, and the summary counts this as
        // dynamic instead of as a reference.
        ++result_.summary.dynamic;
        result_.notes.push_back(
            At(file, i, "dynamic-reference",
               "dynamic reference: " + DynamicText(reference, resolved)));
      } else {
        AddReference(file, i, reference, resolved.names[0]);
      }
    }
  }

  RefsResult Finish(const RefsSettings& settings) {
    result_.summary.names = referenced_.size();
    result_.summary.hintsStopped = hints_.Exhausted();
    for (const DefinedFeatures& document : runtime_) CheckUnused(document);
    // Built-in features that the code leaves alone are reported only on request, while those of
    // the runtime documents are checked in every run.
    if (settings.builtinUnused) CheckUnused(builtin_);
    if (usage_ != nullptr) {
      CheckUndefinedAtRuntime();
      // The report needs the complete referenced_, because Reported() uses it to decide which
      // built-in features to cover.
      result_.usage = usage_->Report(Reported(settings), referenced_);
    }
    return std::move(result_);
  }

 private:
  void AddAttribute(const ScannedFile& file, std::size_t i,
                    const SourceReference& reference,
                    const Resolved& resolved) {
    // An attribute with several possible names takes the second wording, without a reason, because
    // `why` is empty then.
    ++result_.summary.attributes;
    result_.notes.push_back(
        At(file, i, "attribute-name",
           Known(resolved) ? "attribute name " + Quoted(resolved.names[0]) +
                                 " (" + reference.function + ")"
                           : "attribute name not known as text: " +
                                 DynamicText(reference, resolved)));
  }

  // A constant with several strings in its scope (#ifdef alternatives):
  // each may be the name, so each counts as referenced.
  void AddAmbiguous(const ScannedFile& file, std::size_t i,
                    const SourceReference& reference,
                    const Resolved& resolved) {
    // This is one reference however many names it has: with two candidates, `references` and
    // `ambiguous` each grow by one and referenced_ by up to two. The candidates are not checked
    // for being defined or exercised, since any one of them may not be the name in use.
    ++result_.summary.references;
    ++result_.summary.ambiguous;
    referenced_.insert(resolved.names.begin(), resolved.names.end());
    result_.notes.push_back(At(file, i, "ambiguous-reference",
                               "ambiguous reference: " + reference.function +
                                   "(" + reference.value + ") is one of " +
                                   Listed(resolved.names)));
  }

  void AddReference(const ScannedFile& file, std::size_t i,
                    const SourceReference& reference, const std::string& name) {
    ++result_.summary.references;
    // Inserted before the lookup, so undefined names count in the summary's number of names as
    // well.
    referenced_.insert(name);
    if (defined_.count(name) != 0) {
      // Only defined names are held against the usage files; an undefined one gets the finding
      // below instead. Findings are made per reference, so a name used in three places can appear
      // three times.
      if (usage_ != nullptr && !usage_->Exercised(name)) {
        AddUnexercised(file, i, reference, name);
      }
      return;
    }
    // The documents given and the built-in one.
    std::string message = "no document defines feature " + Quoted(name) +
                          (reference.argument == ArgumentKind::kIdentifier
                               ? " (" + reference.value + ")"
                               : std::string()) +
                          ": " + reference.function +
                          " always answers false for it" + hints_.For(name);
    result_.findings.push_back(
        {At(file, i, "undefined-feature", std::move(message)), name});
  }

  // A defined name that no recorded run queried: the code that asks for it
  // did not run (or not with this name).
  void AddUnexercised(const ScannedFile& file, std::size_t i,
                      const SourceReference& reference,
                      const std::string& name) {
    const std::size_t files = usage_->files().size();
    std::string message =
        "feature " + Quoted(name) +
        (reference.argument == ArgumentKind::kIdentifier
             ? " (" + reference.value + ")"
             : std::string()) +
        " is queried in no usage file given (" + std::to_string(files) +
        (files == 1 ? " file" : " files") + "): no recorded run reached this " +
        reference.function;
    result_.findings.push_back(
        {At(file, i, "unexercised-feature", std::move(message)), name});
  }

  // The features the usage report covers: as for unused-feature, those of
  // the runtime documents, and built-in ones only where code or a run uses
  // them (all of them with --builtin-unused).
  std::set<std::string> Reported(const RefsSettings& settings) const {
    // A set, so a path found in several documents is reported once.
    std::set<std::string> names;
    for (const DefinedFeatures& document : runtime_) {
      for (const DefinedFeature& feature : document.features) {
        names.insert(feature.path);
      }
    }
    for (const DefinedFeature& feature : builtin_.features) {
      // usage_ is used without a null check: Finish() calls this only when there is usage.
      if (settings.builtinUnused || referenced_.count(feature.path) != 0 ||
          usage_->Exercised(feature.path)) {
        names.insert(feature.path);
      }
    }
    return names;
  }

  // The names a run queried that no document defines, once per usage
  // file, at no position: the file is where they were recorded.
  void CheckUndefinedAtRuntime() {
    for (const UsageFile& file : usage_->files()) {
      // The set drops repeats within one file and gives the findings a sorted order. A name
      // recorded in two files still gives two findings, one under each label.
      const std::set<std::string> unknown(file.unknown.begin(),
                                          file.unknown.end());
      for (const std::string& name : unknown) {
        // A name the run did not know may be defined by the documents given now, and is then no
        // finding.
        if (defined_.count(name) != 0) continue;
        result_.findings.push_back(
            {{file.label, 0, 0, "undefined-at-runtime",
              "a run queried feature " + Quoted(name) +
                  ", which no document defines: it answered false" +
                  hints_.For(name)},
             name});
      }
    }
  }

  // Fills defined_ and returns each path once, at its first occurrence. The views point into the
  // callers' documents, not into defined_, and NameHints needs them to stay valid as long as it
  // lives.
  std::vector<std::string_view> DefinedNames() {
    std::vector<std::string_view> names;
    for (const DefinedFeatures* document : Documents()) {
      for (const DefinedFeature& feature : document->features) {
        if (defined_.insert(feature.path).second) {
          names.push_back(feature.path);
        }
      }
    }
    return names;
  }

  std::vector<const DefinedFeatures*> Documents() const {
    std::vector<const DefinedFeatures*> documents;
    for (const DefinedFeatures& document : runtime_) {
      documents.push_back(&document);
    }
    // The built-in document goes last, so names from the runtime documents come first in the order
    // by which hints break ties.
    documents.push_back(&builtin_);
    return documents;
  }

  // The set is sorted, so names that start with the prefix stand together from lower_bound() on,
  // and looking at one entry is enough. The slash keeps siblings out: for "Atlas" the prefix
  // "Atlas/" matches "Atlas/Relief" but not "Atlas2".
  bool DescendantReferenced(const std::string& path) const {
    const std::string prefix = path + "/";
    const auto it = referenced_.lower_bound(prefix);
    return it != referenced_.end() &&
           it->compare(0, prefix.size(), prefix) == 0;
  }

  void CheckUnused(const DefinedFeatures& document) {
    // Only an exact match counts as a reference; a referenced descendant changes the message but
    // does not suppress the finding. A path defined in two checked documents gets a finding in
    // each, at its own position there.
    for (const DefinedFeature& feature : document.features) {
      if (referenced_.count(feature.path) != 0) continue;
      std::string message = "feature " + Quoted(feature.path) +
                            " is referenced by no scanned code";
      if (DescendantReferenced(feature.path)) {
        message +=
            " (its nested features are: it still acts as their "
            "ancestor)";
      }
      result_.findings.push_back(
          {{document.label, feature.at.line, feature.at.column,
            "unused-feature", std::move(message)},
           feature.path});
    }
  }

  const std::vector<DefinedFeatures>& runtime_;
  const DefinedFeatures& builtin_;
  // Null when no usage was given; the usage checks and the usage report are then left out.
  const UsageJoin* usage_;
  // Must stay declared before hints_. Members are initialised in declaration order, and the call
  // that supplies hints_ inserts into this set.
  std::set<std::string> defined_;
  NameHints hints_;
  // DescendantReferenced() relies on this being an ordered set.
  std::set<std::string> referenced_;
  RefsResult result_;
};

}  // namespace

RefsResult CheckReferences(const std::vector<ScannedFile>& files,
                           const std::vector<DefinedFeatures>& runtime,
                           const DefinedFeatures& builtin,
                           const RefsSettings& settings) {
  // Built over the whole of `files`; the index passed to ScanFile() is also the one used for scope
  // lookups, so both must refer to the same vector.
  ConstantScopes scopes(files);
  Checker checker(runtime, builtin, settings.usage);
  for (std::size_t i = 0; i < files.size(); ++i) {
    checker.ScanFile(files, i, scopes, settings.generated);
  }
  return checker.Finish(settings);
}

}  // namespace qvfm_tool::refs
