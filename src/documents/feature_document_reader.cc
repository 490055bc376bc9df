// Reading a feature document from a stream or a file into a tree, and from
// there into the manager's maps.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <iterator>
#include <locale>
#include <string>

#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "documents/document_depth.h"
#include "documents/memory_buffer_stream.h"
#include "manager/feature_manager_impl.h"

namespace qv {

namespace {

namespace xml = boost::property_tree::xml_parser;

// The reader's flags: no_concat_text | no_comments | trim_whitespace.
constexpr int kReadFlags =
    xml::no_concat_text | xml::no_comments | xml::trim_whitespace;

// Takes everything from the stream's position to its end, the way the XML
// reader does: through the stream buffer, leaving the state flags alone. A
// buffer that fails while reading (a directory, an I/O error) is a document
// error like an unreadable file.
std::string TakeStreamContent(std::istream& stream,
                              const std::string& fileName) {
  stream.unsetf(std::ios::skipws);
  std::string content;
  try {
    // In blocks rather than a character at a time; a buffer may return a
    // short block before its end, so only an empty one ends the loop.
    char chunk[16384];
    for (;;) {
      const std::streamsize got = stream.rdbuf()->sgetn(chunk, sizeof chunk);
      if (got <= 0) break;
      content.append(chunk, static_cast<std::size_t>(got));
    }
  } catch (const std::ios_base::failure&) {
    throw xml::xml_parser_error("read error", fileName, 0);
  }
  if (!stream.good()) throw xml::xml_parser_error("read error", fileName, 0);
  return content;
}

// Refuses a text that nests deeper than the parser can safely recurse.
void CheckDepth(std::string_view content, const std::string& fileName) {
  const detail::DepthViolation violation =
      detail::FindDepthViolation(content, kMaxDocumentDepth);
  if (!violation.found) return;
  const auto line =
      1 + std::count(
              content.begin(),
              content.begin() + static_cast<std::ptrdiff_t>(violation.offset),
              '\n');
  throw xml::xml_parser_error("elements nested more than " +
                                  std::to_string(kMaxDocumentDepth) +
                                  " levels deep",
                              fileName, static_cast<unsigned long>(line));
}

// Parses the whole text before anything is walked, so a document that fails
// to parse writes nothing.
boost::property_tree::ptree ParseText(std::string_view content,
                                      const std::string& fileName) {
  CheckDepth(content, fileName);
  detail::MemoryBufferStream buffer(content.data(),
                                    content.data() + content.size());
  std::istream contentStream(&buffer);
  boost::property_tree::ptree tree;
  try {
    xml::read_xml(contentStream, tree, kReadFlags);
  } catch (const xml::xml_parser_error& error) {
    // The reader names no file for a stream; name it for the host.
    throw xml::xml_parser_error(error.message(), fileName, error.line());
  }
  return tree;
}

// A document already in memory (the built-in one) is parsed in place; any
// other stream is read out first.
boost::property_tree::ptree ParseDocument(std::istream& stream,
                                          const std::string& fileName) {
  if (auto* memory =
          dynamic_cast<detail::MemoryBufferStream*>(stream.rdbuf())) {
    stream.unsetf(std::ios::skipws);
    return ParseText(memory->TakeRest(), fileName);
  }
  const std::string content = TakeStreamContent(stream, fileName);
  return ParseText(content, fileName);
}

}  // namespace

void FeatureManagerImpl::ReadFeatureDocument(std::istream& stream,
                                             FeatureStageMap& target) {
  const boost::property_tree::ptree tree = ParseDocument(stream, "");
  WalkFeatureList(tree, "", true, target);
}

void FeatureManagerImpl::ReadFeatureDocumentFile(const std::string& path,
                                                 FeatureStageMap& target) {
  // Only a regular file is a document: opening a FIFO would wait for a
  // writer that may never come, and a directory or device has no document.
  std::error_code statError;
  const auto type = std::filesystem::status(path, statError).type();
  if (!statError && type != std::filesystem::file_type::regular) {
    throw xml::xml_parser_error("not a regular file", path, 0);
  }
  boost::property_tree::ptree tree;
  {
    std::ifstream file(path);
    if (!file) throw xml::xml_parser_error("cannot open file", path, 0);
    file.imbue(std::locale());
    tree = ParseDocument(file, path);
  }  // the file is closed before the walk
  WalkFeatureList(tree, "", true, target);
}

}  // namespace qv
