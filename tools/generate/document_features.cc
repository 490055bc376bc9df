#include "generate/document_features.h"

#include <map>

#include "cli/manager_setup.h"
#include "cli/names.h"
#include "documents/builtin_document.h"
#include "documents/vocabulary.h"
#include "located/located_walk.h"
#include "located/source_position.h"

namespace qvfm_tool::generate {

namespace {

namespace vocabulary = qv::vocabulary;

std::string AttributeText(const pugi::xml_node& element,
                          std::string_view name) {
  return located::LastAttribute(element, name).value();
}

// The first definition of each path, as the position parser reads the text.
class FirstDefinitions : public located::WalkVisitor {
 public:
  FirstDefinitions(const std::string& label, const std::string& text)
      : label_(label), document_(text), positions_(text) {
    located::WalkLocated(document_, *this);
  }
  void OnFeature(const pugi::xml_node& element,
                 const std::string& path) override {
    if (first_.count(path) != 0) return;
    // The stage as the library reads the text; the filters as written.
    const std::string stageText =
        AttributeText(element, vocabulary::kEnabledAttribute);
    first_[path] = {path,
                    label_,
                    positions_.At(document_.Offset(element)).line,
                    StageName(qv::QVFeatureEnableStage(stageText)),
                    AttributeText(element, vocabulary::kPlatformAttribute),
                    AttributeText(element, vocabulary::kConfigAttribute)};
  }
  const std::map<std::string, SourceFeature>& first() const { return first_; }

 private:
  const std::string& label_;
  const located::LocatedDocument document_;
  const located::SourcePositions positions_;
  std::map<std::string, SourceFeature> first_;
};

// Adds the library's paths of one document that `features` lacks.
void AddDocument(const std::string& label, const std::string& text,
                 const qv::FeatureDocument& read,
                 std::map<std::string, SourceFeature>& features) {
  const FirstDefinitions located(label, text);
  for (const auto& [path, stage] : read.stages) {
    if (features.count(path) != 0) continue;
    const auto found = located.first().find(path);
    features[path] =
        found != located.first().end()
            ? found->second
            : SourceFeature{path, label, 0, StageName(stage), {}, {}};
  }
}

}  // namespace

std::vector<SourceFeature> CollectFeatures(
    const std::vector<DocumentInput>& runtimes, bool builtin) {
  std::map<std::string, SourceFeature> features;
  // The paths are the same for every platform: a filtered feature is
  // recorded Disabled, not left out.
  for (const DocumentInput& input : runtimes) {
    AddDocument(input.label, input.text, ReadRuntimeDocument(input, ""),
                features);
  }
  if (builtin) {
    AddDocument("<built-in>", qv::detail::BuiltinDocumentText(),
                ReadBuiltinDocument(""), features);
  }
  std::vector<SourceFeature> sorted;
  sorted.reserve(features.size());
  for (auto& [path, feature] : features) sorted.push_back(std::move(feature));
  return sorted;
}

}  // namespace qvfm_tool::generate
