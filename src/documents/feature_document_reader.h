// Reading a feature document (from bytes in memory, a stream or a file) into
// a FeatureDocument for one platform.
//
// Every reader takes the text into one buffer of its own (the only copy of
// the bytes), parses the whole of it in place with the XML parser of Boost
// PropertyTree, with the flags read_xml uses for the library's reader
// flags, and walks the parser's nodes into the FeatureDocument; no property
// tree is built. A document that fails to parse gives nothing. Errors are
// DocumentError (documents/document_error.h), with what read_xml would
// have raised: naming the file (empty for a stream or bytes) and the line
// where there is one: malformed markup (read_xml's message and line),
// nesting deeper than kMaxDocumentDepth elements, a stream or file that
// cannot be read.
#ifndef QVFM_DOCUMENTS_FEATURE_DOCUMENT_READER_H_
#define QVFM_DOCUMENTS_FEATURE_DOCUMENT_READER_H_

#include <istream>
#include <string>
#include <string_view>

#include "documents/feature_document.h"

namespace qv::detail {

// Reads the document `text`; `fileName` names it in errors.
FeatureDocument ReadFeatureDocument(std::string_view text,
                                    std::string_view platform,
                                    const std::string& fileName = "");

// Reads the document from the stream's position to its end, through the
// stream buffer, the way the XML reader does. A buffer that fails while
// reading (a directory, an I/O error) is a read error.
FeatureDocument ReadFeatureDocument(std::istream& stream,
                                    std::string_view platform);

// Reads the regular file at `path`. Anything else (a directory, a FIFO, a
// device) and a file that cannot be opened are errors naming the path.
FeatureDocument ReadFeatureDocumentFile(const std::string& path,
                                        std::string_view platform);

}  // namespace qv::detail

#endif  // QVFM_DOCUMENTS_FEATURE_DOCUMENT_READER_H_
