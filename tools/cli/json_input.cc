#include "cli/json_input.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace qvfm_tool {

namespace {

// For each string literal (keys included, counted in text order) that holds
// an escaped byte: which of its characters U+0080..U+00FF stand for a byte
// (true) and which are themselves (false), in order.
using ByteMarks = std::map<std::size_t, std::vector<bool>>;

// The value of the four hex digits at text[at], or -1.
int Hex4(const std::string& text, std::size_t at) {
  if (at + 4 > text.size()) return -1;
  int value = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                      : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                             : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// Within a string literal: the escape \uXXXX at text[at]. An escaped
// byte (\udc80..\udcff, no high surrogate escape before it) becomes
// \u00XX, of the same length, and is marked; \u0080..\u00ff is marked as a
// character. Returns the length of the escape (2 when malformed, which the
// parser refuses).
std::size_t MarkEscape(std::string& text, std::size_t at, bool afterHigh,
                       std::vector<bool>& bits) {
  const int code = Hex4(text, at + 2);
  if (code >= 0xDC80 && code <= 0xDCFF && !afterHigh) {
    text[at + 2] = '0';
    text[at + 3] = '0';
    bits.push_back(true);
  } else if (code >= 0x80 && code <= 0xFF) {
    bits.push_back(false);
  }
  return code < 0 ? 2 : 6;
}

// Marks the string literal whose opening quote is text[open]; returns the
// index of its closing quote (or the text's size).
std::size_t MarkLiteral(std::string& text, std::size_t open,
                        std::vector<bool>& bits) {
  bool afterHigh = false;  // the last character was a \uD800-\uDBFF escape
  std::size_t i = open + 1;
  while (i < text.size() && text[i] != '"') {
    const bool high = afterHigh;
    afterHigh = false;
    const auto byte = static_cast<unsigned char>(text[i]);
    const bool twoByteLatin =  // U+0080..U+00FF as UTF-8
        (byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
        (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
      const int code = Hex4(text, i + 2);
      i += MarkEscape(text, i, high, bits);
      afterHigh = code >= 0xD800 && code <= 0xDBFF;
    } else if (text[i] == '\\') {
      i += 2;  // \" \\ \n …
    } else if (twoByteLatin) {
      bits.push_back(false);
      i += 2;
    } else {
      ++i;
    }
  }
  return i;
}

// Rewrites each escaped byte \udcXX in `text` to \u00XX, of the same length
// (so the parser's error positions are those of the input), and marks it.
// Malformed literals are left as they are, for the parser to refuse.
ByteMarks MarkEscapedBytes(std::string& text) {
  ByteMarks marks;
  std::size_t literal = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    std::vector<bool> bits;
    i = MarkLiteral(text, i, bits);
    if (std::find(bits.begin(), bits.end(), true) != bits.end()) {
      marks.emplace(literal, std::move(bits));
    }
    ++literal;
  }
  return marks;
}

// Hands every event on to `inner`; the subclasses change the ones they
// need.
template <class Inner>
class Forwarding : public nlohmann::json::json_sax_t {
 public:
  explicit Forwarding(Inner& inner) : inner_(inner) {}

  bool null() override { return inner_.null(); }
  bool boolean(bool value) override { return inner_.boolean(value); }
  bool number_integer(number_integer_t value) override {
    return inner_.number_integer(value);
  }
  bool number_unsigned(number_unsigned_t value) override {
    return inner_.number_unsigned(value);
  }
  bool number_float(number_float_t value, const string_t& text) override {
    return inner_.number_float(value, text);
  }
  bool string(string_t& value) override { return inner_.string(value); }
  bool binary(binary_t& value) override { return inner_.binary(value); }
  bool start_object(std::size_t size) override {
    return inner_.start_object(size);
  }
  bool key(string_t& value) override { return inner_.key(value); }
  bool end_object() override { return inner_.end_object(); }
  bool start_array(std::size_t size) override {
    return inner_.start_array(size);
  }
  bool end_array() override { return inner_.end_array(); }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    return inner_.parse_error(position, token, error);
  }

 private:
  Inner& inner_;
};

// Gives the marked characters of each string back as bytes, and turns the
// parser's errors into JsonInputError.
class Restoring : public Forwarding<nlohmann::json::json_sax_t> {
 public:
  Restoring(const ByteMarks& marks, nlohmann::json::json_sax_t& inner)
      : Forwarding(inner), marks_(marks) {}

  bool string(string_t& value) override {
    return Forwarding::string(Restored(value));
  }
  bool key(string_t& value) override {
    return Forwarding::key(Restored(value));
  }
  // The parser's message without its prefix: "[json.exception.
  // parse_error.101] parse error at line 1, column 2: …".
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& error) override {
    const std::string what = error.what();
    const std::size_t start = what.find("] ");
    throw JsonInputError(start == std::string::npos ? what
                                                    : what.substr(start + 2));
  }

 private:
  std::string& Restored(std::string& value) {
    const auto found = marks_.find(literal_++);
    if (found == marks_.end()) return value;
    const std::vector<bool>& bits = found->second;
    std::string out;
    std::size_t bit = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      const auto byte = static_cast<unsigned char>(value[i]);
      if ((byte == 0xC2 || byte == 0xC3) && i + 1 < value.size()) {
        const auto next = static_cast<unsigned char>(value[i + 1]);
        if (bit < bits.size() && bits[bit++]) {
          out += static_cast<char>(((byte & 0x1F) << 6) | (next & 0x3F));
          ++i;
          continue;
        }
      }
      out += value[i];
    }
    value = std::move(out);
    return value;
  }

  const ByteMarks& marks_;
  std::size_t literal_ = 0;
};

using DomParser = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

// Constructed before the Forwarding base that refers to it.
struct DomHolder {
  explicit DomHolder(nlohmann::json& document) : dom(document) {}
  DomParser dom;
};

// nlohmann's DOM builder, with a limit on nesting.
class DomBuilder : private DomHolder, public Forwarding<DomParser> {
 public:
  DomBuilder(nlohmann::json& document, std::size_t maxDepth)
      : DomHolder(document), Forwarding(dom), maxDepth_(maxDepth) {}

  bool start_object(std::size_t size) override {
    return Deeper() && Forwarding::start_object(size);
  }
  bool end_object() override {
    --depth_;
    return Forwarding::end_object();
  }
  bool start_array(std::size_t size) override {
    return Deeper() && Forwarding::start_array(size);
  }
  bool end_array() override {
    --depth_;
    return Forwarding::end_array();
  }

  bool TooDeep() const { return depth_ > maxDepth_; }

 private:
  bool Deeper() { return ++depth_ <= maxDepth_; }

  std::size_t maxDepth_;
  std::size_t depth_ = 0;
};

}  // namespace

bool SaxParseKeepingBytes(std::string_view text,
                          nlohmann::json::json_sax_t& handler) {
  std::string rewritten(text);
  const ByteMarks marks = MarkEscapedBytes(rewritten);
  Restoring restoring(marks, handler);
  return nlohmann::json::sax_parse(rewritten, &restoring);
}

nlohmann::json ParseJsonKeepingBytes(std::string_view text,
                                     std::size_t maxDepth) {
  nlohmann::json document;
  DomBuilder builder(document, maxDepth);
  if (!SaxParseKeepingBytes(text, builder)) {
    throw JsonInputError(builder.TooDeep()
                             ? "nested deeper than " +
                                   std::to_string(maxDepth) + " levels"
                             : std::string("not JSON"));
  }
  return document;
}

}  // namespace qvfm_tool
