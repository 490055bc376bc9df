/*
 * Finds the feature name at a cursor position and the place where a name is defined. FeatureAt
 * picks the lookup by document kind: parsed definitions for a feature document, scanned literals
 * for C++ code. DefinitionOf then takes such a name and searches the runtime documents.
 */
#include "lsp/feature_at.h"

#include "cli/tool_error.h"
#include "lsp/text_position.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

namespace {

// The feature whose definition starts last on the line of `offset`, at or
// before it.
std::optional<NameAt> DefinedFeatureAt(const OpenDocument& document,
                                       std::size_t offset) {
  refs::DefinedFeatures defined;
  try {
    defined = refs::RuntimeDefinedFeatures({document.path, document.text});
  } catch (const ToolError&) {
    // A document that cannot be parsed has no feature to name.
    return std::nullopt;
  }
  const LineIndex index(document.text);
  const unsigned long line = index.PositionOf(offset).line + 1;
  std::optional<NameAt> found;
  for (const refs::DefinedFeature& feature : defined.features) {
    if (feature.at.line != line) continue;
    const std::size_t begin =
        index.OffsetOfColumn(feature.at.line, feature.at.column);
    // With definitions at bytes 10 and 40 of a line, offset 25 gives the one at 10 and offset 50
    // the one at 40. Offset 5, before both, still gives the first, as nothing was found yet.
    if (begin > offset && found) continue;
    found = NameAt{feature.path, begin, index.LineEnd(begin)};
  }
  return found;
}

std::optional<NameAt> LiteralAt(const Workspace& workspace,
                                const OpenDocument& document,
                                std::size_t offset) {
  const refs::ScannedFile scanned =
      refs::ScanText(document.path, document.text, workspace.Scanning());
  const LineIndex index(document.text);
  for (const refs::SourceReference& reference : scanned.scan.references) {
    if (reference.kind != refs::ReferenceKind::kFeature ||
        reference.argument != refs::ArgumentKind::kLiteral) {
      continue;
    }
    const std::size_t begin = reference.offset;
    // The 2 stands for the quotes: a 3-byte value at 10 ends at 15. The line's end caps the range.
    const std::size_t end =
        std::min(index.LineEnd(begin), begin + reference.value.size() + 2);
    // The end is included, so a cursor just after the closing quote still matches.
    if (offset >= begin && offset <= end) {
      return NameAt{reference.value, begin, end};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<NameAt> FeatureAt(const Workspace& workspace,
                                const OpenDocument& document,
                                std::size_t offset) {
  switch (KindOf(document.path, document.text)) {
    case DocumentKind::kFeatures:
      return DefinedFeatureAt(document, offset);
    case DocumentKind::kSource:
      return LiteralAt(workspace, document, offset);
    case DocumentKind::kOther:
      break;
  }
  return std::nullopt;
}

std::optional<Definition> DefinitionOf(const Workspace& workspace,
                                       const std::string& name) {
  const std::vector<refs::DefinedFeatures> documents =
      workspace.RuntimeFeatures();
  for (const refs::DefinedFeatures& document : documents) {
    for (const refs::DefinedFeature& feature : document.features) {
      // A feature without a line has no place to jump to. Builtin features are not searched here.
      if (feature.path == name && feature.at.line != 0) {
        return Definition{document.label, feature.at.line, feature.at.column};
      }
    }
  }
  return std::nullopt;
}

}  // namespace qvfm_tool::lsp
