#include "refs/defined_features.h"

#include <map>

#include "cli/manager_setup.h"
#include "documents/builtin_document.h"
#include "located/located_walk.h"

namespace qvfm_tool::refs {

namespace {

// The first element of each path, as the position parser reads the text.
class FirstElements : public located::WalkVisitor {
 public:
  explicit FirstElements(const located::LocatedDocument& document)
      : document_(document) {}
  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    if (first_.emplace(path, document_.Offset(element)).second) {
      order_.push_back(path);
    }
  }
  const std::map<std::string, std::size_t>& first() const { return first_; }
  const std::vector<std::string>& order() const { return order_; }

 private:
  const located::LocatedDocument& document_;
  std::map<std::string, std::size_t> first_;
  std::vector<std::string> order_;
};

// The library's paths, in the located walk's order where it found them,
// the rest after them.
template <typename StageMap>
DefinedFeatures Collect(std::string label, const std::string& text,
                        const StageMap& paths) {
  const located::LocatedDocument document(text);
  FirstElements visitor(document);
  located::WalkLocated(document, visitor);
  const located::SourcePositions positions(text);
  DefinedFeatures defined{std::move(label), {}};
  for (const std::string& path : visitor.order()) {
    if (paths.count(path) == 0) continue;
    defined.features.push_back({path, positions.At(visitor.first().at(path))});
  }
  for (const auto& [path, stage] : paths) {
    if (visitor.first().count(path) == 0) {
      defined.features.push_back({path, {}});
    }
  }
  return defined;
}

}  // namespace

// The paths are the same for every platform: a filtered feature is
// recorded Disabled, not left out.
DefinedFeatures RuntimeDefinedFeatures(const DocumentInput& input) {
  return Collect(input.label, input.text,
                 ReadRuntimeDocument(input, "").stages);
}

DefinedFeatures BuiltinDefinedFeatures() {
  return Collect("<built-in>", qv::detail::BuiltinDocumentText(),
                 ReadBuiltinDocument("").stages);
}

}  // namespace qvfm_tool::refs
