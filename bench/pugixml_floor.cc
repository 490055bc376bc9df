/*
 * Parses a feature document in place and sums the first bytes of its attributes. The text comes
 * either from a stream or from inflating the built-in document, and both paths end in the same
 * parse and recursive walk. The caller's buffer is overwritten by the parser and must outlive the
 * parsed tree.
 */
#include "pugixml_floor.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "documents/builtin_document.h"
#include "documents/inflate.h"

namespace qv::bench {

namespace {

// Visits the attributes of every "Feature" of the list, its properties and
// its nested lists, depth first.
std::size_t WalkList(const pugi::xml_node& list) {
  std::size_t seen = 0;
  for (const pugi::xml_node feature : list.children("Feature")) {
    for (const pugi::xml_attribute attribute : feature.attributes()) {
      // An empty name or value is still terminated, so its first byte is 0 and adds nothing.
      seen += static_cast<unsigned char>(attribute.name()[0]) +
              static_cast<unsigned char>(attribute.value()[0]);
    }
    for (const pugi::xml_node property :
         feature.child("Properties").children("Property")) {
      for (const pugi::xml_attribute attribute : property.attributes()) {
        seen += static_cast<unsigned char>(attribute.value()[0]);
      }
    }
    // A feature without nested lists yields a null node, which has no children, so the recursion
    // ends there.
    seen += WalkList(feature.child("Features"));
  }
  return seen;
}

std::size_t ParseAndWalk(char* text, std::size_t size) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(
      text, size, pugi::parse_default, pugi::encoding_utf8);
  if (!parsed) throw std::runtime_error(parsed.description());
  return WalkList(document.child("Features"));
}

}  // namespace

std::size_t PugixmlReadAndWalk(std::istream& stream) {
  // One buffer of the size the stream holds, filled in blocks.
  std::size_t capacity = static_cast<std::size_t>(std::max<std::streamsize>(
                             stream.rdbuf()->in_avail(), 0)) +
                         1;
  std::unique_ptr<char[]> buffer(new char[capacity]);
  std::size_t size = 0;
  for (;;) {
    // Grow before reading: a request for 0 bytes would return 0 and pass for the end of the
    // stream. With 500 bytes available, capacity is 501, so the final read still has one byte of
    // room and nothing is reallocated.
    if (size == capacity) {
      std::unique_ptr<char[]> grown(new char[capacity * 2]);
      std::copy(buffer.get(), buffer.get() + size, grown.get());
      buffer = std::move(grown);
      capacity *= 2;
    }
    const std::streamsize got = stream.rdbuf()->sgetn(
        buffer.get() + size, static_cast<std::streamsize>(capacity - size));
    if (got <= 0) break;
    size += static_cast<std::size_t>(got);
  }
  return ParseAndWalk(buffer.get(), size);
}

std::size_t PugixmlInflateAndWalkBuiltin() {
  std::vector<char> bytes = detail::InflateRawDeflate(
      detail::kBuiltinFeatureDocument, detail::kBuiltinFeatureDocumentSize);
  return ParseAndWalk(bytes.data(), bytes.size());
}

}  // namespace qv::bench
