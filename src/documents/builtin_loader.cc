// Loading of the built-in feature document.
#include <istream>
#include <vector>

#include "documents/builtin_document.h"
#include "documents/inflate.h"
#include "documents/memory_buffer_stream.h"
#include "manager/feature_manager_impl.h"

namespace qv {

void FeatureManagerImpl::LoadCompileTimeFeatureFlags() {
  // Decoded afresh for every manager; the bytes live only for this call and
  // are read in place.
  const std::vector<char> document = detail::InflateRawDeflate(
      detail::kBuiltinFeatureDocument, detail::kBuiltinFeatureDocumentSize);
  detail::MemoryBufferStream buffer(document.data(),
                                    document.data() + document.size());
  std::istream stream(&buffer);
  ReadFeatureDocument(stream, m_builtinFeatures);
}

}  // namespace qv
