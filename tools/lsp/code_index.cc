/*
 * Splits one file's scan into the feature names given as literals and everything else.
 */
#include "lsp/code_index.h"

namespace qvfm_tool::lsp {

namespace {

bool IsNameLiteral(const refs::SourceReference& reference) {
  return reference.kind == refs::ReferenceKind::kFeature &&
         reference.argument == refs::ArgumentKind::kLiteral;
}

}  // namespace

std::vector<NameUse> NameUses(const refs::FileScan& scan) {
  std::vector<NameUse> uses;
  for (const refs::SourceReference& reference : scan.references) {
    if (IsNameLiteral(reference)) {
      uses.push_back({reference.value, reference.offset});
    }
  }
  return uses;
}

IndexedFile Indexed(refs::ScannedFile scanned) {
  // The uses must be taken first, since the loop below moves references out of the scan.
  IndexedFile file{NameUses(scanned.scan), {}};
  std::vector<refs::SourceReference> references;
  std::vector<located::Position> positions;
  for (std::size_t i = 0; i < scanned.scan.references.size(); ++i) {
    if (IsNameLiteral(scanned.scan.references[i])) continue;
    references.push_back(std::move(scanned.scan.references[i]));
    // positions runs parallel to references, so both are filtered by the same index; dropping an
    // entry from one alone would give the later references wrong positions.
    positions.push_back(scanned.positions.at(i));
  }
  scanned.scan.references = std::move(references);
  scanned.positions = std::move(positions);
  file.others = std::move(scanned);
  return file;
}

}  // namespace qvfm_tool::lsp
