#include "documents/feature_document_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ios>
#include <locale>

#include <boost/iostreams/device/array.hpp>
#include <boost/iostreams/stream.hpp>
#include <boost/property_tree/ptree.hpp>
#include <boost/property_tree/xml_parser.hpp>

#include "documents/document_depth.h"
#include "documents/document_path.h"
#include "documents/feature_document_walk.h"
#include "documents/windows_device_name.h"

namespace qv::detail {

namespace {

namespace xml = boost::property_tree::xml_parser;

// The reader's flags: no_concat_text | no_comments | trim_whitespace.
constexpr int kReadFlags =
    xml::no_concat_text | xml::no_comments | xml::trim_whitespace;

// Takes everything from the stream's position to its end, the way the XML
// reader does: through the stream buffer, leaving the state flags alone.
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
  const DepthViolation violation =
      FindDepthViolation(content, kMaxDocumentDepth);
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

boost::property_tree::ptree ParseText(std::string_view content,
                                      const std::string& fileName) {
  CheckDepth(content, fileName);
  // The XML reader takes only a stream; this one reads the bytes in place.
  boost::iostreams::stream<boost::iostreams::array_source> contentStream(
      content.data(), content.size());
  boost::property_tree::ptree tree;
  try {
    xml::read_xml(contentStream, tree, kReadFlags);
  } catch (const xml::xml_parser_error& error) {
    // The reader names no file for a stream; name it for the host.
    throw xml::xml_parser_error(error.message(), fileName, error.line());
  }
  return tree;
}

}  // namespace

FeatureDocument ReadFeatureDocument(std::string_view text,
                                    std::string_view platform,
                                    const std::string& fileName) {
  const boost::property_tree::ptree tree = ParseText(text, fileName);
  FeatureDocument document;
  WalkFeatureDocument(tree, platform, document);
  return document;
}

FeatureDocument ReadFeatureDocument(std::istream& stream,
                                    std::string_view platform) {
  return ReadFeatureDocument(TakeStreamContent(stream, ""), platform);
}

FeatureDocument ReadFeatureDocumentFile(const std::string& path,
                                        std::string_view platform) {
  // Only a regular file is a document: opening a FIFO would wait for a
  // writer that may never come, and a directory or device has no document.
  // A path the system cannot look up is no document either.
#if defined(_WIN32)
  // Windows opens a device for NUL, CON or aux.xml in every folder, and
  // for \\.\pipe\x, whatever a look-up says of them.
  if (ClassifyWindowsPath(path) != WindowsDevice::kNone) {
    throw xml::xml_parser_error("not a regular file", path, 0);
  }
#endif
  const std::filesystem::path file_path = DocumentPath(path);
  std::error_code statError;
  const auto type = std::filesystem::status(file_path, statError).type();
  if (statError) throw xml::xml_parser_error("cannot open file", path, 0);
  if (type != std::filesystem::file_type::regular) {
    throw xml::xml_parser_error("not a regular file", path, 0);
  }
  std::string content;
  {
    // Binary, so that every platform reads the same bytes: Windows' text
    // mode would drop the CR of CR LF and end the file at a Ctrl-Z.
    std::ifstream file(file_path, std::ios::binary);
    if (!file) throw xml::xml_parser_error("cannot open file", path, 0);
    file.imbue(std::locale());
    content = TakeStreamContent(file, path);
  }  // the file is closed before the document is parsed
  return ReadFeatureDocument(content, platform, path);
}

}  // namespace qv::detail
