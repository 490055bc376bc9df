/*
 * Compares first, then replaces. WriteIfChanged returns early when Holds finds the same bytes;
 * otherwise it writes a sibling file and renames it over the target. Both failure paths go through
 * `fail`, which tries to remove the sibling before the error is thrown.
 */
#include "generate/write_if_changed.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "cli/document_input.h"
#include "cli/tool_error.h"
#include "documents/document_path.h"

namespace qvfm_tool::generate {

namespace {

// Whether `file` is a regular file holding exactly `text`.
bool Holds(const std::filesystem::path& file, const std::string& text) {
  std::error_code error;
  // A file of another size is rejected without being read; `error` is tested last to catch a
  // failed file_size.
  if (!std::filesystem::is_regular_file(file, error) ||
      std::filesystem::file_size(file, error) != text.size() || error) {
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  return in && ReadStream(in) == text;
}

}  // namespace

bool WriteIfChanged(const std::string& path, const std::string& text) {
  const std::filesystem::path file = qv::DocumentPath(path);
  if (Holds(file, text)) return false;
  std::filesystem::path temporary = file;
  // Appended to the whole path, so the file stays in the target's directory and the rename needs
  // no move between directories.
  temporary += ".qvfm-tmp";
  const auto fail = [&](const std::string& why) {
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return ToolError(path + ": error: cannot write the generated file (" + why +
                     ")");
  };
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes, so a write that fails only then still shows in the state tested below,
    // before the rename.
    out.close();
    if (!out) throw fail("cannot write " + temporary.filename().string());
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) throw fail(error.message());
  return true;
}

}  // namespace qvfm_tool::generate
