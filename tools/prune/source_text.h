// The files a translation unit reads, as offsets and edits: where a node's
// text lies in its file (nothing for text that a macro expansion wrote),
// and the edit set of each file that may be rewritten.
#ifndef QVFM_TOOLS_PRUNE_SOURCE_TEXT_H_
#define QVFM_TOOLS_PRUNE_SOURCE_TEXT_H_

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <clang/AST/Stmt.h>
#include <clang/Basic/LangOptions.h>
#include <clang/Basic/SourceManager.h>

#include "prune/edit_set.h"

namespace qvfm_prune {

struct Span {
  clang::FileID file;
  unsigned begin = 0;  // offsets in the file
  unsigned end = 0;
  unsigned size() const { return end - begin; }
};

// Whether the absolute `path` is `root` or lies below it.
bool IsBelow(const std::string& path, const std::string& root);

class SourceText {
 public:
  SourceText(const clang::SourceManager& sources,
             const clang::LangOptions& language,
             const std::vector<std::string>& editRoots)
      : sources_(sources), language_(language), editRoots_(editRoots) {}

  // The text of `range` through the end of its last token, when it is all
  // written in one file outside macro expansions.
  std::optional<Span> SpanOf(clang::SourceRange range) const;
  // A statement's span with the ";" that ends it.
  std::optional<Span> StatementSpan(const clang::Stmt& statement) const;
  // `span` widened to its whole lines, when only blanks share them.
  std::optional<Span> WholeLines(const Span& span) const;
  // Whether only blanks stand between the start of its line and `span`.
  bool StartsLine(const Span& span) const;
  // The blanks that start the line `span` begins on.
  std::string LineIndentation(const Span& span) const;

  std::string_view Original(clang::FileID file) const;
  // The absolute path of a file, empty for a buffer without one.
  std::string Path(clang::FileID file) const;
  bool Editable(clang::FileID file) const;
  EditSet& Edits(clang::FileID file);
  std::string Render(const Span& span) const;

  // The edit sets that hold edits, by path.
  std::map<std::string, const EditSet*> Changed() const;

 private:
  const clang::SourceManager& sources_;
  const clang::LangOptions& language_;
  const std::vector<std::string>& editRoots_;
  std::map<clang::FileID, EditSet> edits_;
};

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_SOURCE_TEXT_H_
