#include "lsp/message_framing.h"

#include <charconv>
#include <optional>

namespace qvfm_tool::lsp {

namespace {

// One header line without its CR LF (a bare LF is accepted too); nullopt at
// the end of the stream. A line longer than kMaxHeaderLine is read to its
// end and returned cut, so that it fails to parse.
std::optional<std::string> ReadHeaderLine(std::istream& in) {
  std::string line;
  for (;;) {
    const int c = in.get();
    if (c == std::char_traits<char>::eof()) return std::nullopt;
    if (c == '\n') break;
    if (line.size() <= kMaxHeaderLine) line.push_back(static_cast<char>(c));
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
    text.remove_prefix(1);
  }
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
    text.remove_suffix(1);
  }
  return text;
}

// The Content-Length value, or nullopt when it is not a plain number.
std::optional<std::size_t> ParseLength(std::string_view value) {
  value = Trimmed(value);
  std::size_t length = 0;
  const char* end = value.data() + value.size();
  const auto [ptr, error] = std::from_chars(value.data(), end, length);
  if (value.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return length;
}

// Skips `count` bytes; false when the stream ends first.
bool Skip(std::istream& in, std::size_t count) {
  constexpr std::size_t kStep = 1 << 16;
  while (count > 0) {
    const std::size_t step = count < kStep ? count : kStep;
    in.ignore(static_cast<std::streamsize>(step));
    if (static_cast<std::size_t>(in.gcount()) != step) return false;
    count -= step;
  }
  return true;
}

}  // namespace

Frame ReadFrame(std::istream& in, std::size_t maxBody) {
  std::optional<std::size_t> length;
  std::string problem;
  bool sawHeader = false;
  for (;;) {
    std::optional<std::string> line = ReadHeaderLine(in);
    if (!line) return {};
    if (line->empty()) {
      if (!sawHeader) continue;  // blank lines between messages
      break;
    }
    sawHeader = true;
    const std::size_t colon = line->find(':');
    if (line->size() > kMaxHeaderLine || colon == std::string::npos) {
      problem = "a header line is not \"Name: value\"";
      continue;
    }
    const std::string_view name =
        Trimmed(std::string_view(*line).substr(0, colon));
    if (!EqualsIgnoringCase(name, "Content-Length")) continue;
    length = ParseLength(std::string_view(*line).substr(colon + 1));
    if (!length) problem = "the Content-Length is not a number";
  }
  if (!problem.empty()) return {Frame::Kind::kRefused, {}, problem};
  if (!length) {
    return {Frame::Kind::kRefused, {}, "a message without a Content-Length"};
  }
  if (*length > maxBody) {
    if (!Skip(in, *length)) return {};
    return {Frame::Kind::kRefused,
            {},
            "a message of " + std::to_string(*length) +
                " bytes (the limit is " + std::to_string(maxBody) + ")"};
  }
  Frame frame{Frame::Kind::kBody, std::string(*length, '\0'), {}};
  in.read(frame.body.data(), static_cast<std::streamsize>(*length));
  if (static_cast<std::size_t>(in.gcount()) != *length) return {};
  return frame;
}

void WriteFrame(std::ostream& out, std::string_view body) {
  out << "Content-Length: " << body.size() << "\r\n\r\n" << body;
  out.flush();
}

}  // namespace qvfm_tool::lsp
