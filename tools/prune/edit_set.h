// The edits planned for one file's text: non-overlapping replacements of
// byte ranges of the original. An edit may enclose earlier ones (an if
// statement rewritten around a check already replaced): it absorbs them,
// and its text is rendered from the original with them applied.
#ifndef QVFM_TOOLS_PRUNE_EDIT_SET_H_
#define QVFM_TOOLS_PRUNE_EDIT_SET_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace qvfm_prune {

class EditSet {
 public:
  explicit EditSet(std::string original) : original_(std::move(original)) {}

  const std::string& original() const { return original_; }
  bool empty() const { return edits_.empty(); }

  // Replaces [begin, end) of the original with `text`. Edits lying wholly
  // inside the range are dropped (render the range first to keep them);
  // an edit that straddles a boundary makes the call fail and change
  // nothing. An edit of exactly the same range is replaced.
  bool Replace(std::size_t begin, std::size_t end, std::string text);

  // The original's bytes [begin, end) with the edits inside applied.
  std::string Render(std::size_t begin, std::size_t end) const;
  std::string Result() const { return Render(0, original_.size()); }

  // Whether [begin, end) of the original is untouched by every edit.
  bool Untouched(std::size_t begin, std::size_t end) const;

 private:
  struct Edit {
    std::size_t end;
    std::string text;
  };
  std::string original_;
  std::map<std::size_t, Edit> edits_;  // keyed by begin
};

}  // namespace qvfm_prune

#endif  // QVFM_TOOLS_PRUNE_EDIT_SET_H_
