// The reader as it was before it walked the parser's nodes directly: the
// whole text parsed by Boost PropertyTree's read_xml into a property tree,
// and the tree walked into a FeatureDocument. The library's reader must give
// exactly what this one gives, document or error; the differential test and
// the documents fuzzer compare the two on every input they have.
#ifndef QVFM_TESTS_SUPPORT_TREE_DOCUMENT_READER_H_
#define QVFM_TESTS_SUPPORT_TREE_DOCUMENT_READER_H_

#include <functional>
#include <istream>
#include <string>
#include <string_view>

#include "documents/feature_document.h"

namespace qv::testing {

// Reads `text` through read_xml and the tree; `fileName` names it in errors.
FeatureDocument ReadFeatureDocumentWithTree(std::string_view text,
                                            std::string_view platform,
                                            const std::string& fileName = "");

// Reads the stream from its position to its end through its buffer into a
// string, then as above.
FeatureDocument ReadFeatureDocumentWithTree(std::istream& stream,
                                            std::string_view platform);

// What a reader made of a text: its document, or its DocumentError (the
// tree reader turns read_xml's xml_parser_error into one, as the library's
// reader boundary did).
struct ReadOutcome {
  bool parsed = false;
  FeatureDocument document;
  std::string message;
  std::string fileName;
  unsigned long line = 0;
};

// Runs `read` and records what it gave. Any exception but DocumentError
// passes through.
ReadOutcome OutcomeOf(const std::function<FeatureDocument()>& read);

// "" when the outcomes are the same (the same maps, or the same message,
// file name and line); otherwise the first difference, for a report.
std::string OutcomeDifference(const ReadOutcome& library,
                              const ReadOutcome& tree);

// The library's ReadFeatureDocument(text) against the tree reader, for
// `platform`: "" when they agree, else the first difference.
std::string CompareWithTreeReader(std::string_view text,
                                  std::string_view platform,
                                  const std::string& fileName = "");

}  // namespace qv::testing

#endif  // QVFM_TESTS_SUPPORT_TREE_DOCUMENT_READER_H_
