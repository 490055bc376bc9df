#include "lsp/rename.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "cli/names.h"
#include "cli/utf8.h"
#include "lint/name_checks.h"
#include "located/located_walk.h"
#include "lsp/code_references.h"
#include "lsp/feature_at.h"
#include "lsp/feature_documents.h"
#include "lsp/json_rpc.h"
#include "lsp/text_position.h"
#include "refs/constant_scopes.h"
#include "refs/defined_features.h"

namespace qvfm_tool::lsp {

namespace {

[[noreturn]] void Refuse(const std::string& why) {
  throw RpcError{kRequestFailed, "cannot rename: " + why};
}

// Whether `name` is the feature path `top` or a path below it.
bool IsAtOrBelow(const std::string& name, const std::string& top) {
  return name.size() >= top.size() && name.compare(0, top.size(), top) == 0 &&
         (name.size() == top.size() || name[top.size()] == '/');
}

std::string LastName(const std::string& path) {
  return path.substr(path.rfind('/') + 1);  // npos + 1 is 0
}

// What both a document's attribute and a C++ literal hold as written:
// nothing a rename would have to escape.
bool NeedsEscaping(const std::string& name) {
  return std::any_of(name.begin(), name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '"' || c == '\'' || c == '\\' ||
           c == '<' || c == '&';
  });
}

// The renamed path, from the new last name or the new path.
std::string NewPathOf(const std::string& path, const std::string& newName) {
  const std::string parent =
      path.substr(0, path.size() - LastName(path).size());
  std::string last = newName;
  if (newName.find('/') != std::string::npos) {
    if (parent.empty() || newName.compare(0, parent.size(), parent) != 0) {
      Refuse("a rename does not move a feature: give the new name of " +
             Quoted(LastName(path)) +
             (parent.empty()
                  ? std::string()
                  : " alone, or a path beginning with " + Quoted(parent)));
    }
    last = newName.substr(parent.size());
  }
  if (!IsUtf8(last)) Refuse("the new name is not UTF-8");
  const std::string problem = lint::FeatureNameProblem(last);
  if (!problem.empty())
    Refuse(Quoted(last) + " is no feature name: " + problem);
  if (NeedsEscaping(last)) {
    Refuse(Quoted(last) +
           " holds a character that the document or the code would have to "
           "escape (a quote, \\, <, & or a control character)");
  }
  return parent + last;
}

// One element's "name" value as the text holds it.
struct NameSite {
  std::size_t element = 0;  // offset of the element's "<"
  std::size_t begin = 0;    // the value, between its quotes
  std::size_t end = 0;
};

// The value's bytes between its quotes, when they spell `value` exactly
// (no reference stands for a character of it).
std::optional<NameSite> ValueSite(const located::LocatedDocument& located,
                                  const std::string& text,
                                  const pugi::xml_node& element) {
  const pugi::xml_attribute name = located::LastAttribute(element, "name");
  const std::size_t at = located.Offset(name);
  const std::size_t equals = text.find('=', at);
  if (at == 0 || equals == std::string::npos) return std::nullopt;
  std::size_t open = equals + 1;
  while (open < text.size() && (text[open] == ' ' || text[open] == '\t' ||
                                text[open] == '\r' || text[open] == '\n')) {
    ++open;
  }
  if (open >= text.size() || (text[open] != '"' && text[open] != '\'')) {
    return std::nullopt;
  }
  const std::size_t close = text.find(text[open], open + 1);
  if (close == std::string::npos ||
      text.compare(open + 1, close - open - 1, name.value()) != 0) {
    return std::nullopt;
  }
  return NameSite{located.Offset(element), open + 1, close};
}

// Every feature a document defines, and where the elements that define
// `renamed` spell its name; a problem when the paths below it would not
// follow the rename.
class DefinitionWalk : public located::WalkVisitor {
 public:
  DefinitionWalk(const located::LocatedDocument& located,
                 const std::string& text, std::string renamed)
      : located_(located), text_(text), renamed_(std::move(renamed)) {}

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    paths.insert(path);
    if (path == renamed_) {
      const std::optional<NameSite> site = ValueSite(located_, text_, element);
      if (std::string(located::LastAttribute(element, "name").value())
              .find('/') != std::string::npos) {
        problem = "the document names " + Quoted(path) +
                  " with a \"/\" in one name [slash-in-name]: nest it first";
      } else if (!site) {
        problem = "the document spells the name of " + Quoted(path) +
                  " with a reference (&...;): write it out first";
      } else {
        sites.push_back(*site);
        elements_.insert(site->element);
      }
      return;
    }
    if (!IsAtOrBelow(path, renamed_)) return;
    // Below the renamed feature: renamed with it when nested in it, which
    // a name holding "/" need not be.
    for (pugi::xml_node up = element.parent(); up; up = up.parent()) {
      if (elements_.count(located_.Offset(up)) != 0) return;
    }
    problem = "the document defines " + Quoted(path) +
              " outside the element of " + Quoted(renamed_) +
              ", by a \"/\" in a name [slash-in-name]: nest it first";
  }

  std::set<std::string> paths;
  std::vector<NameSite> sites;  // of the elements that define `renamed`
  std::string problem;

 private:
  const located::LocatedDocument& located_;
  const std::string& text_;
  std::string renamed_;
  std::set<std::size_t> elements_;  // offsets of the sites' elements
};

using Changes = std::map<std::string, Json>;  // TextEdit[] by URI

void AddEdit(Changes& changes, const std::string& uri, const LineIndex& index,
             std::size_t begin, std::size_t end, const std::string& text) {
  Json& edits = changes[uri];
  if (edits.is_null()) edits = Json::array();
  edits.push_back({{"range", index.Range(begin, end)}, {"newText", text}});
}

// The document edits; refuses when the new path is defined already.
bool RenameInDocuments(const Workspace& workspace, const std::string& path,
                       const std::string& newPath, Changes& changes) {
  bool defined = false;
  const auto checkTaken = [&](const std::string& taken,
                              const std::string& where) {
    if (IsAtOrBelow(taken, newPath)) {
      Refuse(Quoted(newPath) + " exists already: " + where + " defines " +
             Quoted(taken));
    }
  };
  for (const FeatureDocument& document : FeatureDocuments(workspace)) {
    const located::LocatedDocument located(document.text);
    if (!located.complete() || located.tooDeep()) {
      Refuse(document.path +
             " does not parse to its end, so a rename could miss a "
             "definition there: fix it first");
    }
    DefinitionWalk walk(located, document.text, path);
    located::WalkLocated(located, walk);
    if (!walk.problem.empty()) Refuse(document.path + ": " + walk.problem);
    for (const std::string& taken : walk.paths)
      checkTaken(taken, document.path);
    const LineIndex index(document.text);
    for (const NameSite& site : walk.sites) {
      defined = true;
      AddEdit(changes, document.uri, index, site.begin, site.end,
              LastName(newPath));
    }
  }
  for (const refs::DefinedFeature& feature :
       workspace.BuiltinFeatures().features) {
    if (IsAtOrBelow(feature.path, path)) {
      Refuse("the built-in document defines " + Quoted(feature.path) +
             ", and a rename cannot edit it");
    }
    checkTaken(feature.path, "the built-in document");
  }
  return defined;
}

std::string Where(const refs::ScannedFile& file, std::size_t reference) {
  const located::Position at = file.positions.at(reference);
  return file.label + ":" + std::to_string(at.line) + ":" +
         std::to_string(at.column);
}

// What a rename of `path` does to one reference of `source`: edits a
// literal that names it or a path below it; refuses a literal it cannot
// rewrite exactly and a name built at run time that may be it.
void RenameReference(const ScannedSource& source, std::size_t i,
                     const std::string& path, const std::string& newPath,
                     Changes& changes) {
  const refs::SourceReference& reference = source.scanned.scan.references[i];
  if (reference.kind != refs::ReferenceKind::kFeature) return;
  if (reference.argument == refs::ArgumentKind::kDynamic &&
      reference.value.find(LastName(path)) != std::string::npos) {
    Refuse(Where(source.scanned, i) + ": the name " + Quoted(reference.value) +
           " is built at run time and may be " + Quoted(path) +
           ": rewrite it by hand first");
  }
  if (reference.argument != refs::ArgumentKind::kLiteral ||
      !IsAtOrBelow(reference.value, path)) {
    return;
  }
  const std::string spelt = "\"" + reference.value + "\"";
  if (source.text.compare(reference.offset, spelt.size(), spelt) != 0) {
    Refuse(Where(source.scanned, i) + ": " + Quoted(reference.value) +
           " is written as more than one plain literal (concatenated, "
           "escaped, raw or prefixed): write it as one first");
  }
  AddEdit(changes, source.uri, LineIndex(source.text), reference.offset + 1,
          reference.offset + 1 + reference.value.size(),
          newPath + reference.value.substr(path.size()));
}

// Whether a constant reference of files[file] may stand for `path` or a
// path below it: exactly, when each of its constants holds one string;
// else when its spelling or a string it may hold has the renamed name.
bool MayName(refs::ConstantScopes& scopes, std::size_t file,
             const refs::SourceReference& reference, const std::string& path) {
  const std::string renamed = LastName(path);
  bool may = reference.value.find(renamed) != std::string::npos;
  std::string joined;
  bool known = true;
  for (const refs::ArgumentPiece& piece : reference.pieces) {
    if (!piece.name) {
      joined += piece.text;
      continue;
    }
    const refs::ConstantValues& values = scopes.Find(file, piece.text);
    known = known && values.size() == 1;
    for (const std::string& value : values) {
      may = may || value.find(renamed) != std::string::npos;
      joined += value;
    }
  }
  return known ? IsAtOrBelow(joined, path) : may;
}

// The literals' edits; refuses at the first use it cannot rewrite.
void RenameInCode(const Workspace& workspace, const std::string& path,
                  const std::string& newPath, Changes& changes) {
  std::vector<refs::ScannedFile> files;
  VisitSources(workspace, [&](ScannedSource& source) {
    for (std::size_t i = 0; i < source.scanned.scan.references.size(); ++i) {
      RenameReference(source, i, path, newPath, changes);
    }
    files.push_back(std::move(source.scanned));
  });
  // Constants, resolved as refs resolves them.
  refs::ConstantScopes scopes(files);
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::vector<refs::SourceReference>& references =
        files[f].scan.references;
    for (std::size_t i = 0; i < references.size(); ++i) {
      if (references[i].kind == refs::ReferenceKind::kFeature &&
          references[i].argument == refs::ArgumentKind::kIdentifier &&
          MayName(scopes, f, references[i], path)) {
        Refuse(Where(files[f], i) + ": " + Quoted(references[i].value) +
               " names it through a constant, which a rename does not "
               "rewrite: change the constant by hand first");
      }
    }
  }
}

}  // namespace

Json RenameEdit(const Workspace& workspace, const std::string& path,
                const std::string& newName) {
  const std::string newPath = NewPathOf(path, newName);
  Changes changes;
  if (newPath == path) return {{"changes", Json::object()}};
  if (!RenameInDocuments(workspace, path, newPath, changes)) {
    Refuse("no feature document of the workspace defines " + Quoted(path));
  }
  RenameInCode(workspace, path, newPath, changes);
  Json edit = {{"changes", Json::object()}};
  for (auto& [uri, edits] : changes) edit["changes"][uri] = std::move(edits);
  return edit;
}

Json RenameTarget(const Workspace& workspace, const OpenDocument& document,
                  std::size_t offset) {
  const std::optional<NameAt> name = FeatureAt(workspace, document, offset);
  if (!name) return nullptr;
  const LineIndex index(document.text);
  if (KindOf(document.path, document.text) == DocumentKind::kFeatures) {
    const located::LocatedDocument located(document.text);
    if (located.tooDeep()) return nullptr;
    DefinitionWalk walk(located, document.text, name->name);
    located::WalkLocated(located, walk);
    for (const NameSite& site : walk.sites) {
      if (site.element == name->begin) {
        return {{"range", index.Range(site.begin, site.end)},
                {"placeholder", LastName(name->name)}};
      }
    }
    return nullptr;
  }
  return {{"range", index.Range(name->begin + 1,
                                std::max(name->begin + 1, name->end - 1))},
          {"placeholder", name->name}};
}

}  // namespace qvfm_tool::lsp
