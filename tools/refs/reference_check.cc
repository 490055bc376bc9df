#include "refs/reference_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "cli/names.h"
#include "located/nearest_name.h"

namespace qvfm_tool::refs {

namespace {

// Every value each constant name is given anywhere in the tree.
std::map<std::string, std::set<std::string>> ConstantTable(
    const std::vector<ScannedFile>& files) {
  std::map<std::string, std::set<std::string>> table;
  for (const ScannedFile& file : files) {
    for (const StringConstant& constant : file.scan.constants) {
      table[constant.name].insert(constant.value);
    }
  }
  return table;
}

struct Resolved {
  bool known = false;
  std::string name;  // known: the feature name
  std::string why;   // not known: why not, or empty
};

Resolved Resolve(const SourceReference& reference,
                 const std::map<std::string, std::set<std::string>>& table) {
  switch (reference.argument) {
    case ArgumentKind::kLiteral:
      return {true, reference.value, {}};
    case ArgumentKind::kIdentifier: {
      const auto it = table.find(reference.value);
      if (it == table.end()) {
        return {false, {}, "not a string constant of the scanned tree"};
      }
      if (it->second.size() > 1) {
        return {
            false, {}, "defined with different strings in the scanned tree"};
      }
      return {true, *it->second.begin(), {}};
    }
    case ArgumentKind::kDynamic:
      break;
  }
  return {false, {}, {}};
}

std::string DynamicText(const SourceReference& reference,
                        const Resolved& resolved) {
  return reference.function + "(" + reference.value + ")" +
         (resolved.why.empty() ? std::string() : ": " + resolved.why);
}

located::Finding At(const ScannedFile& file, std::size_t index,
                    std::string rule, std::string message) {
  const located::Position at = file.positions[index];
  return {file.label, at.line, at.column, std::move(rule), std::move(message)};
}

class Checker {
 public:
  Checker(const std::vector<DefinedFeatures>& runtime,
          const DefinedFeatures& builtin)
      : runtime_(runtime), builtin_(builtin) {
    for (const DefinedFeatures* document : Documents()) {
      for (const DefinedFeature& feature : document->features) {
        if (defined_.insert(feature.path).second) {
          candidates_.push_back(feature.path);
        }
      }
    }
  }

  void ScanFile(const ScannedFile& file,
                const std::map<std::string, std::set<std::string>>& table) {
    ++result_.summary.files;
    result_.summary.bytes += file.bytes;
    const auto& references = file.scan.references;
    for (std::size_t i = 0; i < references.size(); ++i) {
      const SourceReference& reference = references[i];
      const Resolved resolved = Resolve(reference, table);
      if (reference.kind == ReferenceKind::kAttribute) {
        ++result_.summary.attributes;
        result_.notes.push_back(
            At(file, i, "attribute-name",
               resolved.known ? "attribute name " + Quoted(resolved.name) +
                                    " (" + reference.function + ")"
                              : "attribute name not known as text: " +
                                    DynamicText(reference, resolved)));
        continue;
      }
      if (!resolved.known) {
        ++result_.summary.dynamic;
        result_.notes.push_back(
            At(file, i, "dynamic-reference",
               "dynamic reference: " + DynamicText(reference, resolved)));
        continue;
      }
      ++result_.summary.references;
      referenced_.insert(resolved.name);
      if (defined_.count(resolved.name) != 0) continue;
      // The documents given and the built-in one.
      std::string message =
          "no document defines feature " + Quoted(resolved.name) +
          (reference.argument == ArgumentKind::kIdentifier
               ? " (" + reference.value + ")"
               : std::string()) +
          ": " + reference.function + " always answers false for it" +
          located::DidYouMean(resolved.name, candidates_);
      result_.findings.push_back(
          {At(file, i, "undefined-feature", std::move(message)),
           resolved.name});
    }
  }

  RefsResult Finish(const RefsSettings& settings) {
    result_.summary.names = referenced_.size();
    for (const DefinedFeatures& document : runtime_) CheckUnused(document);
    if (settings.builtinUnused) CheckUnused(builtin_);
    return std::move(result_);
  }

 private:
  std::vector<const DefinedFeatures*> Documents() const {
    std::vector<const DefinedFeatures*> documents;
    for (const DefinedFeatures& document : runtime_) {
      documents.push_back(&document);
    }
    documents.push_back(&builtin_);
    return documents;
  }

  bool DescendantReferenced(const std::string& path) const {
    const std::string prefix = path + "/";
    const auto it = referenced_.lower_bound(prefix);
    return it != referenced_.end() &&
           it->compare(0, prefix.size(), prefix) == 0;
  }

  void CheckUnused(const DefinedFeatures& document) {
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
  std::set<std::string> defined_;
  std::vector<std::string_view> candidates_;
  std::set<std::string> referenced_;
  RefsResult result_;
};

}  // namespace

RefsResult CheckReferences(const std::vector<ScannedFile>& files,
                           const std::vector<DefinedFeatures>& runtime,
                           const DefinedFeatures& builtin,
                           const RefsSettings& settings) {
  const auto table = ConstantTable(files);
  Checker checker(runtime, builtin);
  for (const ScannedFile& file : files) checker.ScanFile(file, table);
  return checker.Finish(settings);
}

}  // namespace qvfm_tool::refs
