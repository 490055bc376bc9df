#include "lint/name_checks.h"

#include <array>
#include <string>
#include <utility>

#include "cli/names.h"

namespace qvfm_tool::lint {

namespace {

constexpr std::array<std::string_view, 5> kPredefinedEntities = {
    "amp", "lt", "gt", "quot", "apos"};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' ||
         c == ':' || static_cast<unsigned char>(c) >= 0x80;
}

class NameVisitor : public located::WalkVisitor {
 public:
  NameVisitor(const located::LocatedDocument& document, std::string_view text,
              located::FindingSink& sink)
      : document_(document), text_(text), sink_(sink) {}

  void OnFeature(const pugi::xml_node& element,
                 const std::string& /*path*/) override {
    CheckName(element, "feature");
    CheckEntities(element);
  }
  void OnNamelessFeature(const pugi::xml_node& element) override {
    CheckEntities(element);
  }
  void OnProperty(const pugi::xml_node& element,
                  const std::string& /*featurePath*/) override {
    CheckName(element, "property");
    CheckEntities(element);
  }
  void OnNamelessProperty(const pugi::xml_node& element) override {
    CheckEntities(element);
  }

 private:
  void CheckName(const pugi::xml_node& element, const char* kind) {
    const pugi::xml_attribute name = located::LastAttribute(element, "name");
    const std::string value = name.value();
    if (value.empty()) return;
    const bool leading = IsSpace(value.front());
    const bool trailing = IsSpace(value.back());
    if (!leading && !trailing) return;
    std::size_t first = 0;
    std::size_t last = value.size();
    while (first < last && IsSpace(value[first])) ++first;
    while (last > first && IsSpace(value[last - 1])) --last;
    const char* where = leading && trailing ? "leading and trailing"
                        : leading           ? "leading"
                                            : "trailing";
    sink_.Add(document_.Offset(name), "name-whitespace",
              std::string(kind) + " name " + Quoted(value) + " has " + where +
                  " white space, which is part of the name: a query for " +
                  Quoted(value.substr(first, last - first)) +
                  " does not find it");
  }

  // Entity references in the attribute values as written: "&name;" other
  // than the five that XML predefines.
  void CheckEntities(const pugi::xml_node& element) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
      std::size_t at = document_.Offset(attribute);
      if (at == 0) continue;
      const std::size_t equals = text_.find('=', at);
      if (equals == std::string_view::npos) continue;
      std::size_t open = equals + 1;
      while (open < text_.size() && IsSpace(text_[open])) ++open;
      if (open >= text_.size() || (text_[open] != '"' && text_[open] != '\'')) {
        continue;
      }
      const std::size_t close = text_.find(text_[open], open + 1);
      if (close == std::string_view::npos) continue;
      CheckValue(attribute.name(), open + 1, close);
    }
  }

  void CheckValue(const std::string& attribute, std::size_t begin,
                  std::size_t end) {
    // Searched within the value only: from each value to the end of the
    // text, a document without "&" would take quadratic time.
    const std::string_view upToEnd = text_.substr(0, end);
    for (std::size_t amp = upToEnd.find('&', begin); amp < end;
         amp = upToEnd.find('&', amp + 1)) {
      std::size_t i = amp + 1;
      while (i < end && IsNameChar(text_[i])) ++i;
      if (i == amp + 1 || i >= end || text_[i] != ';') continue;
      const std::string_view entity = text_.substr(amp + 1, i - amp - 1);
      bool predefined = false;
      for (const std::string_view known : kPredefinedEntities) {
        if (entity == known) predefined = true;
      }
      if (predefined) continue;
      const std::string reference(text_.substr(amp, i + 1 - amp));
      std::string message = "the entity reference ";
      message.append(reference).append(" in ").append(attribute);
      message.append(
          "=... is not expanded: the library reads no DOCTYPE entities and "
          "keeps the text ");
      message.append(Quoted(reference)).append(" as it stands");
      sink_.Add(amp, "entity-reference", std::move(message));
    }
  }

  const located::LocatedDocument& document_;
  std::string_view text_;
  located::FindingSink& sink_;
};

}  // namespace

void CheckNames(const located::LocatedDocument& document, std::string_view text,
                located::FindingSink& sink) {
  NameVisitor visitor(document, text, sink);
  located::WalkLocated(document, visitor);
}

}  // namespace qvfm_tool::lint
