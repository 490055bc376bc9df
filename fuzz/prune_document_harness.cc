// qvfm-prune's document edit: the first line of the input names a feature,
// the rest is a feature document. Whatever the document, the edit either
// refuses it or gives a document that still reads as written, holds every
// feature it held except the one removed and those nested in it, and that a
// second removal leaves alone.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "harness_check.h"
#include "harnesses.h"
#include "located/located_walk.h"
#include "prune/document_pruner.h"

namespace qv::fuzz {

namespace {

namespace located = qvfm_tool::located;

// The feature paths of a document, with how often each is defined, leaving
// out the elements of `removed` and everything inside them. Nesting is told
// by the elements, not by the paths: a name may hold a "/" itself.
class PathCounter : public located::WalkVisitor {
 public:
  explicit PathCounter(std::string_view removed) : removed_(removed) {}

  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    paths_[element.internal_object()] = path;
    if (path == removed_) return;
    for (pugi::xml_node up = element.parent(); up; up = up.parent()) {
      auto found = paths_.find(up.internal_object());
      if (found != paths_.end() && found->second == removed_) return;
    }
    ++kept[path];
  }

  std::map<std::string, int> kept;

 private:
  std::string_view removed_;
  std::map<const void*, std::string> paths_;
};

// The kept paths of a document that reads as written; false for one that
// does not.
bool Paths(const std::string& text, std::string_view removed,
           std::map<std::string, int>& kept) {
  const located::LocatedDocument document(text);
  if (!document.complete() || !document.repairs().empty() ||
      document.tooDeep()) {
    return false;
  }
  PathCounter counter(removed);
  located::WalkLocated(document, counter);
  kept = std::move(counter.kept);
  return true;
}

}  // namespace

void RunPruneDocumentInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t lineEnd = input.find('\n');
  if (lineEnd == std::string_view::npos || lineEnd == 0) return;
  const std::string_view feature = input.substr(0, lineEnd);
  const std::string document(input.substr(lineEnd + 1));

  const qvfm_prune::DocumentPrune pruned =
      qvfm_prune::RemoveFeature(document, feature);
  std::map<std::string, int> before;
  const bool readable = Paths(document, feature, before);
  QVFM_FUZZ_CHECK(pruned.error.empty() == readable ||
                  pruned.error.find("ends") != std::string::npos);
  if (!pruned.error.empty()) return;

  // What was kept is all that is left, each as often as before.
  std::map<std::string, int> after;
  QVFM_FUZZ_CHECK(Paths(pruned.text, feature, after));
  QVFM_FUZZ_CHECK(after == before);

  const qvfm_prune::DocumentPrune again =
      qvfm_prune::RemoveFeature(pruned.text, feature);
  QVFM_FUZZ_CHECK(again.error.empty() && again.removed == 0 &&
                  again.text == pruned.text);
}

}  // namespace qv::fuzz
