/*
 * Supplies the built-in feature document, either inflated from the compiled-in bytes or taken from
 * a substitute text. Both readers look at one shared atomic pointer first and inflate only when it
 * is null. Substitutes form a stack through their saved previous pointers, so they must be
 * destroyed in reverse order of creation.
 */
#include "documents/builtin_document.h"

#include <atomic>
#include <utility>
#include <vector>

#include "documents/feature_document_reader.h"
#include "documents/inflate.h"

namespace qv::detail {

namespace {

// The text of the innermost live ScopedBuiltinDocument, or null.
std::atomic<const std::string*> g_substitute{nullptr};

std::vector<char> DecodeBuiltinDocument() {
  return InflateRawDeflate(kBuiltinFeatureDocument,
                           kBuiltinFeatureDocumentSize);
}

}  // namespace

FeatureDocument LoadCompileTimeFeatureFlags(std::string_view platform) {
  if (const std::string* substitute =
          g_substitute.load(std::memory_order_acquire)) {
    return ReadFeatureDocument(*substitute, platform);
  }
  // Read in place from the decoded bytes.
  const std::vector<char> bytes = DecodeBuiltinDocument();
  return ReadFeatureDocument(std::string_view(bytes.data(), bytes.size()),
                             platform);
}

std::string BuiltinDocumentText() {
  if (const std::string* substitute =
          g_substitute.load(std::memory_order_acquire)) {
    return *substitute;
  }
  const std::vector<char> bytes = DecodeBuiltinDocument();
  return {bytes.begin(), bytes.end()};
}

// `text_` is declared before `previous_`, so the text is complete before its address is published.
ScopedBuiltinDocument::ScopedBuiltinDocument(std::string text)
    : text_(std::move(text)),
      previous_(g_substitute.exchange(&text_, std::memory_order_acq_rel)) {}

// Runs before `text_` is destroyed, so the shared pointer has already moved back to the outer
// text, or to null.
ScopedBuiltinDocument::~ScopedBuiltinDocument() {
  g_substitute.store(previous_, std::memory_order_release);
}

}  // namespace qv::detail
