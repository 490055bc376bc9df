// Arbitrary bytes as feature names through `qvfm generate` and back. The
// first byte separates the names in the rest (so a name may hold any byte,
// NUL and line ends too). For every name: its C literal is printable ASCII,
// lexes as one string token and decodes, by the refs lexer, to the name's
// bytes; its Python literal is printable ASCII and decodes (by the decoder
// below, written from Python's rules) to them; its identifiers hold only
// identifier characters; comment text cannot end, extend or continue a
// comment. And for the whole set: the generated C++ and C headers give back,
// as `qvfm refs --generated` reads them, exactly each name under its
// identifiers, unless two names collide, which generate must refuse.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "cli/tool_error.h"
#include "cli/utf8.h"
#include "generate/generated_text.h"
#include "generate/identifier_rule.h"
#include "generate/identifiers.h"
#include "generate/literals.h"
#include "harness_check.h"
#include "harnesses.h"
#include "refs/cpp_lexer.h"
#include "refs/generated_constants.h"

namespace qv::fuzz {

namespace {

namespace generate = qvfm_tool::generate;
namespace refs = qvfm_tool::refs;

bool PrintableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// The bytes of a Python str literal (as UTF-8) or bytes literal, for the
// escapes a literal of PythonLiteral may hold.
std::string PythonValue(std::string_view literal) {
  const bool bytes = literal.substr(0, 1) == "b";
  if (bytes) literal.remove_prefix(1);
  QVFM_FUZZ_CHECK(literal.size() >= 2 && literal.front() == '"' &&
                  literal.back() == '"');
  literal = literal.substr(1, literal.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    QVFM_FUZZ_CHECK(literal[i] != '"');  // a quote is always escaped
    if (literal[i] != '\\') {
      value += literal[i];
      continue;
    }
    QVFM_FUZZ_CHECK(i + 1 < literal.size());
    const char kind = literal[++i];
    const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 8;
    if (kind != 'x' && kind != 'u' && kind != 'U') {
      QVFM_FUZZ_CHECK(kind == '\\' || kind == '"');
      value += kind;
      continue;
    }
    QVFM_FUZZ_CHECK(!bytes || kind == 'x');
    QVFM_FUZZ_CHECK(i + digits < literal.size());
    const unsigned long code =
        std::stoul(std::string(literal.substr(i + 1, digits)), nullptr, 16);
    i += digits;
    if (bytes || kind == 'x') {
      value += static_cast<char>(code);  // \xHH: one byte, or U+0000-U+007F
      QVFM_FUZZ_CHECK(bytes || code < 0x80);
    } else {
      qvfm_tool::AppendUtf8(value, code);
    }
  }
  return value;
}

void CheckName(const std::string& name) {
  const std::string literal = generate::CStringLiteral(name);
  QVFM_FUZZ_CHECK(PrintableAscii(literal));
  refs::CppLexer lexer(literal);
  const refs::Token token = lexer.Next();
  QVFM_FUZZ_CHECK(token.kind == refs::TokenKind::kString &&
                  token.text == literal);
  QVFM_FUZZ_CHECK(lexer.Next().kind == refs::TokenKind::kEnd);
  QVFM_FUZZ_CHECK(refs::StringLiteralValue(literal) == name);
  QVFM_FUZZ_CHECK(literal.find("??") == std::string::npos);

  const std::string python = generate::PythonLiteral(name);
  QVFM_FUZZ_CHECK(PrintableAscii(python));
  QVFM_FUZZ_CHECK((python.front() == 'b') == !qvfm_tool::IsUtf8(name));
  QVFM_FUZZ_CHECK(PythonValue(python) == name);

  const std::string camel = generate::CamelIdentifier("k", name);
  QVFM_FUZZ_CHECK(camel.front() == 'k');
  QVFM_FUZZ_CHECK(std::all_of(camel.begin(), camel.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= '0' && c <= '9');
  }));
  const std::string snake = generate::SnakeIdentifier("QVFM_FEATURE_", name);
  QVFM_FUZZ_CHECK(snake.find("__") == std::string::npos);
  QVFM_FUZZ_CHECK(std::all_of(snake.begin(), snake.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }));

  // Comment text: no sequence that ends, opens or continues a comment, and
  // every backslash opens a \xHH escape, by which it gives back the name.
  const std::string comment = generate::CommentText(name);
  QVFM_FUZZ_CHECK(PrintableAscii(comment));
  for (const char* sequence : {"??", "*/", "/*"}) {
    QVFM_FUZZ_CHECK(comment.find(sequence) == std::string::npos);
  }
  std::string unescaped;
  for (std::size_t i = 0; i < comment.size(); ++i) {
    if (comment[i] != '\\') {
      unescaped += comment[i];
      continue;
    }
    QVFM_FUZZ_CHECK(i + 3 < comment.size() && comment[i + 1] == 'x' &&
                    std::isxdigit(static_cast<unsigned char>(comment[i + 2])) &&
                    std::isxdigit(static_cast<unsigned char>(comment[i + 3])));
    unescaped +=
        static_cast<char>(std::stoul(comment.substr(i + 2, 2), nullptr, 16));
    i += 3;
  }
  QVFM_FUZZ_CHECK(unescaped == name);
}

// Whether two of `names` share an identifier of `format`.
bool Collide(const std::set<std::string>& names,
             generate::OutputFormat format) {
  std::map<std::string, std::string> owners;
  for (const std::string& name : names) {
    const std::string id =
        format == generate::OutputFormat::kCpp
            ? generate::CamelIdentifier("k", name)
            : generate::SnakeIdentifier("QVFM_FEATURE_", name);
    std::vector<std::string> ids = {id};
    if (format == generate::OutputFormat::kCpp) ids.push_back(id + "Name");
    for (const std::string& each : ids) {
      if (!owners.emplace(each, name).second) return true;
    }
  }
  return false;
}

// The header of `format` for `names`, read back as refs reads it.
void CheckHeader(const std::set<std::string>& names,
                 generate::OutputFormat format) {
  generate::GenerateSettings settings;
  settings.format = format;
  settings.prefix =
      format == generate::OutputFormat::kCpp ? "k" : "QVFM_FEATURE_";
  settings.nameSpace = "features";
  settings.fileName = "fuzz.h";
  settings.documents = {names.empty() ? std::string("none") : *names.begin()};
  std::vector<generate::SourceFeature> features;
  features.reserve(names.size());
  for (const std::string& name : names) {
    // The name as document label and platform too: comment text.
    features.push_back({name, name, 1, "Release", name, {}});
  }
  std::string text;
  try {
    text = generate::GeneratedText(settings, features);
  } catch (const qvfm_tool::ToolError&) {
    QVFM_FUZZ_CHECK(Collide(names, format));
    return;
  }
  QVFM_FUZZ_CHECK(!Collide(names, format));
  std::string lines = text;  // printable ASCII, apart from the line ends
  lines.erase(std::remove(lines.begin(), lines.end(), '\n'), lines.end());
  QVFM_FUZZ_CHECK(PrintableAscii(lines));
  const refs::GeneratedConstants read = refs::HeaderConstants(text);
  refs::GeneratedConstants expected;
  for (const std::string& name : names) {
    if (format == generate::OutputFormat::kCpp) {
      const std::string handle = generate::CamelIdentifier("k", name);
      expected.handles[handle] = name;
      expected.names[handle + "Name"] = {name};
    } else {
      expected.names[generate::SnakeIdentifier("QVFM_FEATURE_", name)] = {name};
    }
  }
  QVFM_FUZZ_CHECK(read.handles == expected.handles);
  QVFM_FUZZ_CHECK(read.names == expected.names);
}

}  // namespace

void RunGenerateInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const char separator = input[0];
  std::set<std::string> names;
  for (std::string_view rest = input.substr(1);;) {
    const std::size_t end = rest.find(separator);
    names.insert(std::string(rest.substr(0, end)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  for (const std::string& name : names) CheckName(name);
  CheckHeader(names, generate::OutputFormat::kCpp);
  CheckHeader(names, generate::OutputFormat::kC);
}

}  // namespace qv::fuzz
