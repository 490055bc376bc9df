// The built-in feature document, compiled into the library by the build as
// one complete raw DEFLATE stream.
#ifndef QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_
#define QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_

#include <cstddef>

namespace qv::detail {

extern const unsigned char kBuiltinFeatureDocument[];
extern const std::size_t kBuiltinFeatureDocumentSize;

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_BUILTIN_DOCUMENT_H_
