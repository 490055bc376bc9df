// The XML Schema of feature documents, share/qvfm/feature-document.xsd,
// compiled into the tool at build time.
#ifndef QVFM_TOOLS_CLI_SCHEMA_TEXT_H_
#define QVFM_TOOLS_CLI_SCHEMA_TEXT_H_

#include <string_view>

namespace qvfm_tool {

// The whole file, byte for byte. Static storage; any thread.
std::string_view FeatureDocumentSchema();

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_SCHEMA_TEXT_H_
