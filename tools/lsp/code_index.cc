#include "lsp/code_index.h"

namespace qvfm_tool::lsp {

std::vector<NameUse> NameUses(const refs::FileScan& scan) {
  std::vector<NameUse> uses;
  for (const refs::SourceReference& reference : scan.references) {
    if (reference.kind == refs::ReferenceKind::kFeature &&
        reference.argument == refs::ArgumentKind::kLiteral) {
      uses.push_back({reference.value, reference.offset});
    }
  }
  return uses;
}

}  // namespace qvfm_tool::lsp
