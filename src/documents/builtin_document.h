// The built-in feature document: compiled into the library by the build as
// one complete raw DEFLATE stream, and read from there unless a test has put
// a document of its own in its place.
#ifndef QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_
#define QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "documents/feature_document.h"

namespace qv::detail {

extern const unsigned char kBuiltinFeatureDocument[];
extern const std::size_t kBuiltinFeatureDocumentSize;

// Decodes the built-in document (or takes the substitute of a
// ScopedBuiltinDocument) and reads it for `platform`. Decoded afresh for
// every call; the bytes live only for the call. Throws std::runtime_error for
// compressed bytes that cannot be decoded and DocumentError for a document
// that cannot be parsed.
FeatureDocument LoadCompileTimeFeatureFlags(std::string_view platform);

// The built-in document's text: the decoded bytes, or the substitute.
std::string BuiltinDocumentText();

// While it lives, managers read `text` as their built-in document instead of
// the compiled-in one: the seam through which tests, fuzzers and the
// out-of-memory sweep give a manager a small built-in document of their own.
// Not exported from the shared library. Create and destroy it only while no
// manager is being constructed; scopes nest, the inner one winning.
class ScopedBuiltinDocument {
 public:
  explicit ScopedBuiltinDocument(std::string text);
  ~ScopedBuiltinDocument();
  ScopedBuiltinDocument(const ScopedBuiltinDocument&) = delete;
  ScopedBuiltinDocument& operator=(const ScopedBuiltinDocument&) = delete;

 private:
  std::string text_;
  const std::string* previous_;
};

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_
