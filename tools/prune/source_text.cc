/*
 * Turns clang's source ranges into byte offsets within one file and collects the edits planned for
 * each file, without writing to disk. SpanOf does the conversion; StatementSpan and WholeLines
 * widen its result so that a removal takes the ";" or the whole line with it. Edits creates a
 * file's edit set on first use, and Render and Changed read from the same map. Edits does not ask
 * Editable, so that check belongs to the caller.
 */
#include "prune/source_text.h"

#include <algorithm>

#include <clang/AST/Stmt.h>
#include <clang/Lex/Lexer.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/Path.h>

namespace qvfm_prune {

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }
bool Space(char c) { return Blank(c) || c == '\n' || c == '\r'; }

}  // namespace

// The comparison is purely textual, so both paths must be written the same way. The character
// after the prefix must be a slash: "/src/a.cc" is below "/src", "/src2/a.cc" is not. A root that
// ends in "/" already brings its own.
bool IsBelow(const std::string& path, const std::string& root) {
  return path == root || (path.size() > root.size() &&
                          path.compare(0, root.size(), root) == 0 &&
                          (root.back() == '/' || path[root.size()] == '/'));
}

std::optional<Span> SourceText::SpanOf(clang::SourceRange range) const {
  if (range.isInvalid() || range.getBegin().isMacroID() ||
      range.getEnd().isMacroID()) {
    return std::nullopt;
  }
  // A token range ends at the start of its last token; this moves the end past that token.
  const clang::CharSourceRange chars = clang::Lexer::makeFileCharRange(
      clang::CharSourceRange::getTokenRange(range), sources_, language_);
  if (chars.isInvalid()) return std::nullopt;
  const auto [file, begin] = sources_.getDecomposedLoc(chars.getBegin());
  const auto [endFile, end] = sources_.getDecomposedLoc(chars.getEnd());
  if (file != endFile || end < begin) return std::nullopt;
  return Span{file, begin, end};
}

std::optional<Span> SourceText::StatementSpan(
    const clang::Stmt& statement) const {
  std::optional<Span> span = SpanOf(statement.getSourceRange());
  if (!span) return span;
  const std::string_view text = Original(span->file);
  unsigned at = span->end;
  while (at < text.size() && Space(text[at])) ++at;
  // Many statement ranges stop before their ";", while a declaration's includes it. When the span
  // already ends in ";", a second one, as in "int x;;", is another, empty statement and stays out.
  if (at < text.size() && text[at] == ';' &&
      (span->end == 0 || text[span->end - 1] != ';')) {
    span->end = at + 1;
  }
  return span;
}

// Gives nothing when other text shares the first or last line. In "  f();\r\n" the span 2 to 6
// becomes 0 to 8. A last line without a line end also counts as whole.
std::optional<Span> SourceText::WholeLines(const Span& span) const {
  if (!StartsLine(span)) return std::nullopt;
  const std::string_view text = Original(span.file);
  unsigned begin = span.begin;
  while (begin > 0 && Blank(text[begin - 1])) --begin;
  unsigned end = span.end;
  while (end < text.size() && Blank(text[end])) ++end;
  if (end < text.size() && text[end] == '\r') ++end;
  if (end < text.size() && text[end] == '\n') {
    ++end;
  } else if (end != text.size()) {
    return std::nullopt;
  }
  return Span{span.file, begin, end};
}

bool SourceText::StartsLine(const Span& span) const {
  const std::string_view text = Original(span.file);
  unsigned begin = span.begin;
  while (begin > 0 && Blank(text[begin - 1])) --begin;
  return begin == 0 || text[begin - 1] == '\n';
}

// Measured from the start of the line even when code precedes the span: for "y;" in "  if (x) y;"
// it gives two blanks.
std::string SourceText::LineIndentation(const Span& span) const {
  const std::string_view text = Original(span.file);
  unsigned start = span.begin;
  while (start > 0 && text[start - 1] != '\n') --start;
  unsigned end = start;
  while (end < span.begin && Blank(text[end])) ++end;
  return std::string(text.substr(start, end - start));
}

// A view into the source manager's buffer, valid only as long as that buffer.
std::string_view SourceText::Original(clang::FileID file) const {
  return sources_.getBufferData(file);
}

std::string SourceText::Path(clang::FileID file) const {
  const clang::FileEntry* entry = sources_.getFileEntryForID(file);
  if (entry == nullptr) return {};
  llvm::StringRef real = entry->tryGetRealPathName();
  if (!real.empty()) return real.str();
  // Without a real path, the name is made absolute and its dots are removed in the text alone:
  // "/a/b/../c.h" becomes "/a/c.h".
  llvm::SmallString<256> path(entry->getName());
  llvm::sys::fs::make_absolute(path);
  llvm::sys::path::remove_dots(path, true);
  return std::string(path.str());
}

bool SourceText::Editable(clang::FileID file) const {
  if (sources_.isInSystemHeader(sources_.getLocForStartOfFile(file))) {
    return false;
  }
  const std::string path = Path(file);
  if (path.empty()) return false;
  // With no edit roots, no file is editable.
  return std::any_of(
      editRoots_.begin(), editRoots_.end(),
      [&](const std::string& root) { return IsBelow(path, root); });
}

EditSet& SourceText::Edits(clang::FileID file) {
  auto found = edits_.find(file);
  if (found == edits_.end()) {
    // The set gets its own copy of the text. Map nodes do not move, so the returned reference
    // survives later insertions.
    found = edits_.emplace(file, EditSet(std::string(Original(file)))).first;
  }
  return found->second;
}

std::string SourceText::Render(const Span& span) const {
  auto found = edits_.find(span.file);
  if (found == edits_.end()) {
    return std::string(Original(span.file).substr(span.begin, span.size()));
  }
  return found->second.Render(span.begin, span.end);
}

std::map<std::string, const EditSet*> SourceText::Changed() const {
  std::map<std::string, const EditSet*> changed;
  for (const auto& [file, edits] : edits_) {
    // Sets that were requested but got no edit are left out. The pointers lead into `edits_` and
    // must not outlive this object.
    if (!edits.empty()) changed[Path(file)] = &edits;
  }
  return changed;
}

}  // namespace qvfm_prune
