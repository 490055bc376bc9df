#include "documents/feature_document_reader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ios>
#include <locale>

#include <boost/property_tree/detail/rapidxml.hpp>

#include "documents/document_buffer.h"
#include "documents/document_depth.h"
#include "documents/document_error.h"
#include "documents/document_path.h"
#include "documents/feature_document_walk.h"
#include "documents/node_blocks.h"
#include "documents/windows_device_name.h"

namespace qv::detail {

namespace {

namespace rapidxml = boost::property_tree::detail::rapidxml;

// The parser flags that Boost PropertyTree's read_xml derives from the
// library's reader flags no_concat_text | no_comments | trim_whitespace:
// white space trimmed from text and condensed inside it, no comment nodes.
// They shape only text nodes, which the walk passes over; they are kept so
// that the parser writes into its buffer exactly as read_xml's does, and an
// error's line (counted in that buffer) is read_xml's.
constexpr int kParseFlags =
    rapidxml::parse_normalize_whitespace | rapidxml::parse_trim_whitespace;

// Parses the buffer in place and walks the parsed document; the parser's
// nodes live only for the call. A parse error is read_xml's: the parser's
// message, and the line of where it stopped, counting the line feeds the
// buffer holds before that point once the parser has written into it.
FeatureDocument ParseAndWalk(DocumentBuffer& buffer, std::string_view platform,
                             const std::string& fileName) {
  CheckDocumentDepth(buffer.text(), fileName);
  rapidxml::xml_document<char> parsed;
  // Declared after the document: it goes first, the pool frees what is
  // left of the nodes with the document.
  NodeBlocks blocks(parsed);
  try {
    parsed.parse<kParseFlags>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    const long line = static_cast<long>(
        std::count(buffer.data(), error.where<char>(), '\n') + 1);
    throw DocumentError(error.what(), fileName,
                        static_cast<unsigned long>(line));
  }
  blocks.Parsed();
  FeatureDocument document;
  WalkFeatureDocument(parsed, platform, document, &blocks);
  return document;
}

}  // namespace

FeatureDocument ReadFeatureDocument(std::string_view text,
                                    std::string_view platform,
                                    const std::string& fileName) {
  DocumentBuffer buffer = DocumentBuffer::Copy(text);
  return ParseAndWalk(buffer, platform, fileName);
}

FeatureDocument ReadFeatureDocument(std::istream& stream,
                                    std::string_view platform) {
  DocumentBuffer buffer = DocumentBuffer::Read(stream, "", 0);
  return ParseAndWalk(buffer, platform, "");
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
    throw DocumentError("not a regular file", path, 0);
  }
#endif
  const std::filesystem::path file_path = DocumentPath(path);
  std::error_code statError;
  const auto status = std::filesystem::status(file_path, statError);
  if (statError) throw DocumentError("cannot open file", path, 0);
  if (status.type() != std::filesystem::file_type::regular) {
    throw DocumentError("not a regular file", path, 0);
  }
  // The size only sizes the buffer: the file is read to its end, however
  // long it is by then.
  std::error_code sizeError;
  const std::uintmax_t size = std::filesystem::file_size(file_path, sizeError);
  const std::size_t sizeHint =
      sizeError || size > SIZE_MAX ? 0 : static_cast<std::size_t>(size);
  DocumentBuffer buffer = [&] {
    // Binary, so that every platform reads the same bytes: Windows' text
    // mode would drop the CR of CR LF and end the file at a Ctrl-Z.
    std::ifstream file(file_path, std::ios::binary);
    if (!file) throw DocumentError("cannot open file", path, 0);
    file.imbue(std::locale());
    return DocumentBuffer::Read(file, path, sizeHint);
  }();  // the file is closed before the document is parsed
  return ParseAndWalk(buffer, platform, path);
}

}  // namespace qv::detail
