#include "cli/json_input.h"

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

// Rewrites each escaped byte \udcXX in `text` to \u00XX, of the same length
// (so the parser's error positions are those of the input), and marks it.
// Malformed literals are left as they are, for the parser to refuse.
ByteMarks MarkEscapedBytes(std::string& text) {
  ByteMarks marks;
  std::size_t literal = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') continue;
    std::vector<bool> bits;
    bool escaped = false;
    bool afterHigh = false;  // the last character was a \uD800-\uDBFF escape
    for (++i; i < text.size() && text[i] != '"';) {
      const auto byte = static_cast<unsigned char>(text[i]);
      const bool high = afterHigh;
      afterHigh = false;
      if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'u') {
        const int code = Hex4(text, i + 2);
        if (code >= 0xDC80 && code <= 0xDCFF && !high) {
          text[i + 2] = '0';
          text[i + 3] = '0';
          bits.push_back(true);
          escaped = true;
        } else if (code >= 0x80 && code <= 0xFF) {
          bits.push_back(false);
        }
        afterHigh = code >= 0xD800 && code <= 0xDBFF;
        i += code < 0 ? 2 : 6;
      } else if (text[i] == '\\') {
        i += 2;  // \" \\ \n …
      } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size() &&
                 (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
        bits.push_back(false);  // U+0080..U+00FF as UTF-8
        i += 2;
      } else {
        ++i;
      }
    }
    if (escaped) marks.emplace(literal, std::move(bits));
    ++literal;
  }
  return marks;
}

// nlohmann's DOM builder, with the marked characters turned back into bytes
// and a limit on nesting.
class Builder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

 public:
  Builder(nlohmann::json& document, const ByteMarks& marks,
          std::size_t maxDepth)
      : Base(document), marks_(marks), maxDepth_(maxDepth) {}

  bool string(std::string& value) { return Base::string(Restored(value)); }
  bool key(std::string& value) { return Base::key(Restored(value)); }
  bool start_object(std::size_t size) {
    return Deeper() && Base::start_object(size);
  }
  bool start_array(std::size_t size) {
    return Deeper() && Base::start_array(size);
  }
  bool end_object() {
    --depth_;
    return Base::end_object();
  }
  bool end_array() {
    --depth_;
    return Base::end_array();
  }

  bool TooDeep() const { return depth_ > maxDepth_; }

 private:
  bool Deeper() { return ++depth_ <= maxDepth_; }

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
  std::size_t maxDepth_;
  std::size_t depth_ = 0;
  std::size_t literal_ = 0;
};

}  // namespace

nlohmann::json ParseJsonKeepingBytes(std::string_view input,
                                     std::size_t maxDepth) {
  std::string text(input);
  const ByteMarks marks = MarkEscapedBytes(text);
  nlohmann::json root;
  Builder builder(root, marks, maxDepth);
  try {
    if (!nlohmann::json::sax_parse(text, &builder)) {
      throw JsonInputError(builder.TooDeep()
                               ? "nested deeper than " +
                                     std::to_string(maxDepth) + " levels"
                               : std::string("not JSON"));
    }
  } catch (const nlohmann::json::parse_error& error) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: …"
    const std::string what = error.what();
    const std::size_t start = what.find("] ");
    throw JsonInputError(start == std::string::npos ? what
                                                    : what.substr(start + 2));
  }
  return root;
}

}  // namespace qvfm_tool
