// The words of feature documents, read from the schema `qvfm schema`
// prints: which elements there are, which attributes each takes, and the
// values the library understands for each attribute.
#ifndef QVFM_TOOLS_LSP_SCHEMA_VOCABULARY_H_
#define QVFM_TOOLS_LSP_SCHEMA_VOCABULARY_H_

#include <map>
#include <string>
#include <vector>

namespace qvfm_tool::lsp {

struct SchemaAttribute {
  std::string name;
  std::string documentation;
  std::vector<std::string> values;  // the enumerated words, if any
};

struct SchemaElement {
  std::string documentation;
  std::vector<std::string> children;
  std::vector<SchemaAttribute> attributes;
};

struct SchemaVocabulary {
  std::map<std::string, SchemaElement> elements;
};

// Read once from the compiled-in schema.
const SchemaVocabulary& FeatureDocumentVocabulary();

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_SCHEMA_VOCABULARY_H_
