/*
 * Compares the guard's reading of a text with a real parse and aborts where they disagree.
 */
#include "depth_oracle.h"

#include <optional>

#include "documents/document_depth.h"
#include "harness_check.h"
#include "qv/feature_manager.h"
#include "support/reader_depth.h"

namespace qv::fuzz {

void CheckDepthGuard(std::string_view text) {
  const bool passed =
      !detail::FindDepthViolation(text, kMaxDocumentDepth).found;
  if (!passed && detail::FindDepthViolation(text, kOracleDepth).found) return;
  const std::optional<int> depth = testing::ReaderDepth(text);
  const detail::ReaderNesting nesting = detail::MeasureNesting(text);
  QVFM_FUZZ_CHECK(nesting.parses == depth.has_value());
  // The reader built no tree, so there is no depth left to compare.
  if (!depth) return;
  QVFM_FUZZ_CHECK(nesting.depth == *depth);
  // Binds only texts the guard passed; a refused one may be deeper.
  QVFM_FUZZ_CHECK(!passed || *depth <= kMaxDocumentDepth);
}

}  // namespace qv::fuzz
