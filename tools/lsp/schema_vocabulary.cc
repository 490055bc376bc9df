/*
 * Turns the XML schema of feature documents into tables of elements, attributes and values.
 * ReadVocabulary parses the text and hands the first declaration of each name to ReadElement,
 * which follows the element's type to its children and attributes. CollectValues then gathers the
 * words an attribute may take. The tables are built on the first call and shared by later ones.
 */
#include "lsp/schema_vocabulary.h"

#include <sstream>

#include <pugixml.hpp>

#include "cli/schema_text.h"

namespace qvfm_tool::lsp {

namespace {

std::string Documentation(const pugi::xml_node& node) {
  return node.child("xs:annotation").child("xs:documentation").text().get();
}

pugi::xml_node Named(const pugi::xml_node& schema, const char* kind,
                     const std::string& name) {
  return schema.find_child_by_attribute(kind, "name", name.c_str());
}

// The enumerated words of a simple type, through its union's members.
void CollectValues(const pugi::xml_node& schema, const std::string& type,
                   std::vector<std::string>& values, int depth = 0) {
  const pugi::xml_node simple = Named(schema, "xs:simpleType", type);
  // A name with no xs:simpleType in the schema, such as the built-in xs:string, adds no words. The
  // depth limit ends the recursion if a union leads back to itself.
  if (!simple || depth > 8) return;
  for (const pugi::xml_node& value :
       simple.child("xs:restriction").children("xs:enumeration")) {
    values.emplace_back(value.attribute("value").value());
  }
  // memberTypes is a list separated by white space: "a b" leads to two calls, one for each type.
  std::istringstream members(
      simple.child("xs:union").attribute("memberTypes").value());
  for (std::string member; members >> member;) {
    CollectValues(schema, member, values, depth + 1);
  }
}

SchemaElement ReadElement(const pugi::xml_node& schema,
                          const pugi::xml_node& element) {
  SchemaElement result{Documentation(element), {}, {}};
  const pugi::xml_node type =
      Named(schema, "xs:complexType", element.attribute("type").value());
  // Searches at any depth, since child elements may sit inside groups such as xs:sequence or
  // xs:choice.
  for (const pugi::xpath_node& child : type.select_nodes(".//xs:element")) {
    result.children.emplace_back(child.node().attribute("name").value());
  }
  for (const pugi::xml_node& attribute : type.children("xs:attribute")) {
    SchemaAttribute entry{
        attribute.attribute("name").value(), Documentation(attribute), {}};
    CollectValues(schema, attribute.attribute("type").value(), entry.values);
    result.attributes.push_back(std::move(entry));
  }
  return result;
}

SchemaVocabulary ReadVocabulary() {
  pugi::xml_document document;
  const std::string_view text = FeatureDocumentSchema();
  SchemaVocabulary vocabulary;
  // A schema that does not parse gives an empty vocabulary, not an error.
  if (!document.load_buffer(text.data(), text.size())) return vocabulary;
  const pugi::xml_node schema = document.child("xs:schema");
  for (const pugi::xpath_node& element : schema.select_nodes("//xs:element")) {
    const std::string name = element.node().attribute("name").value();
    if (vocabulary.elements.count(name) == 0) {
      vocabulary.elements[name] = ReadElement(schema, element.node());
    }
  }
  return vocabulary;
}

}  // namespace

const SchemaVocabulary& FeatureDocumentVocabulary() {
  static const SchemaVocabulary vocabulary = ReadVocabulary();
  return vocabulary;
}

}  // namespace qvfm_tool::lsp
