#include "cli/document_input.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <new>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/platform_io.h"
#include "cli/tool_error.h"
#include "documents/document_path.h"
#include "documents/windows_device_name.h"

namespace qvfm_tool {

namespace {

// Whether `text` starts as UTF-16 does: a byte order mark (FF FE, FE FF), or
// "<" with a NUL byte before or after it.
bool IsUtf16(std::string_view text) {
  const std::string_view start = text.substr(0, 2);
  return start == "\xFF\xFE" || start == "\xFE\xFF" ||
         start == std::string_view("<\0", 2) ||
         start == std::string_view("\0<", 2);
}

// Appends all of `stream` to `text` in chunks, calling `onChunk(before)`,
// with the size `text` had before the chunk, after each.
template <class OnChunk>
void AppendChunks(std::istream& stream, std::string& text, OnChunk onChunk) {
  std::vector<char> chunk(1 << 16);
  while (
      stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) ||
      stream.gcount() > 0) {
    const std::size_t before = text.size();
    text.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
    onChunk(before);
  }
}

// Reads `stream` into `input.text`. A NUL byte cannot appear in XML; the
// library's reader would stop at it and might accept whatever came before,
// so the tool refuses the file, and does so at the chunk that holds the
// first one: a sparse file of gigabytes is refused after its first chunk
// rather than read whole first.
void ReadRefusingBinary(std::istream& stream, DocumentInput& input,
                        const InputKind& kind) {
  AppendChunks(stream, input.text, [&](std::size_t before) {
    if (input.text.size() > kind.maxBytes) {
      throw ToolError(input.label + ": error: larger than " +
                      std::to_string(kind.maxBytes >> 20) +
                      " MiB, too big for a " + kind.name);
    }
    const std::size_t nul = input.text.find('\0', before);
    if (nul == std::string::npos) return;
    if (IsUtf16(input.text)) {
      throw ToolError(input.label +
                      ": error: UTF-16 text, which the library does not read "
                      "(it reads UTF-8 and stops at the first NUL byte): save "
                      "the document as UTF-8");
    }
    throw ToolError(input.label + ":" +
                    std::to_string(LineOfOffset(input.text, nul)) +
                    ": error: binary data (a NUL byte), not a " + kind.name);
  });
}

DocumentInput ReadDocumentBytes(const std::string& path, const InputKind& kind);

#if defined(_WIN32)
// Whether the folder of `file_path` lists an entry of its very name: a look-up
// of a reserved name finds the device, a listing finds the file.
bool FolderLists(const std::filesystem::path& file_path) {
  namespace fs = std::filesystem;
  const fs::path folder =
      file_path.has_parent_path() ? file_path.parent_path() : fs::path(".");
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (entry->path().filename() == file_path.filename()) return true;
  }
  return false;
}

// Windows opens a device for NUL, CON or aux.xml in every folder, and for
// \\.\pipe\x: refused as Linux refuses /dev/zero. A file of a reserved name
// that exists all the same (made by another system) is named as such.
void RefuseWindowsDevice(const std::string& path,
                         const std::filesystem::path& file_path) {
  const qv::detail::WindowsDevice device =
      qv::detail::ClassifyWindowsPath(path);
  if (device == qv::detail::WindowsDevice::kNone) return;
  if (device == qv::detail::WindowsDevice::kReserved &&
      FolderLists(file_path)) {
    throw ToolError(
        path + ": error: not a regular file: Windows reserves the name \"" +
        std::string(qv::detail::ReservedDeviceName(path)) + "\" for a device");
  }
  throw ToolError(path + ": error: not a regular file");
}
#endif

}  // namespace

// In chunks, not with `out << stream.rdbuf()`: that swallows an exhausted
// memory and leaves the text cut short, which would be read as a shorter
// document. Here std::bad_alloc reaches the caller.
std::string ReadStream(std::istream& stream) {
  std::string text;
  AppendChunks(stream, text, [](std::size_t) {});
  return text;
}

unsigned long LineOfOffset(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  return 1 + static_cast<unsigned long>(std::count(
                 text.begin(),
                 text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

DocumentInput ReadDocumentInput(const std::string& path) {
  return ReadDocumentInput(path, InputKind{});
}

DocumentInput ReadDocumentInput(const std::string& path,
                                const InputKind& kind) {
  try {
    return ReadDocumentBytes(path, kind);
  } catch (const std::bad_alloc&) {
    throw ToolError((path == "-" ? std::string("<stdin>") : path) +
                    ": error: out of memory");
  }
}

namespace {

DocumentInput ReadDocumentBytes(const std::string& path,
                                const InputKind& kind) {
  if (path.empty()) {
    throw ToolError(
        "qvfm: error: an empty file name (give a file, or \"-\" "
        "for standard input)");
  }
  DocumentInput input;
  if (path == "-") {
    input.label = "<stdin>";
    UseBinaryStandardInput();
    ReadRefusingBinary(std::cin, input, kind);
    if (std::cin.bad()) throw ToolError("<stdin>: error: cannot read");
    return input;
  }
  input.label = path;
  // The path is UTF-8 (see Utf8Arguments()), opened as the library opens it.
  const std::filesystem::path file_path = qv::DocumentPath(path);
#if defined(_WIN32)
  RefuseWindowsDevice(path, file_path);
#endif
  std::error_code error;
  const auto status = std::filesystem::status(file_path, error);
  if (error || !std::filesystem::exists(status)) {
    throw ToolError(path + ": error: cannot open: " +
                    (error ? error.message() : "no such file"));
  }
  if (std::filesystem::is_directory(status)) {
    throw ToolError(path + ": error: is a directory, not a " +
                    std::string(kind.name));
  }
  // As the library does: a device or a FIFO could be read for ever.
  if (!std::filesystem::is_regular_file(status)) {
    throw ToolError(path + ": error: not a regular file");
  }
  std::ifstream file(file_path, std::ios::binary);
  if (!file) {
    throw ToolError(path + ": error: cannot open: " + std::strerror(errno));
  }
  ReadRefusingBinary(file, input, kind);
  if (file.bad()) throw ToolError(path + ": error: cannot read");
  return input;
}

}  // namespace

}  // namespace qvfm_tool
