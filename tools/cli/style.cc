/*
 * Settles in the constructor whether a stream gets colour, then wraps text in escape sequences on
 * request. Paint reads only the stored result, so a later change of the environment has no effect
 * on an existing Style.
 */
#include "cli/style.h"

#include <cstdlib>
#include <cstring>

#include "cli/terminal.h"

namespace qvfm_tool {

namespace {

bool WantsColor(ColorMode mode, std::FILE* stream) {
  switch (mode) {
    case ColorMode::kAlways:
      return true;
    case ColorMode::kNever:
      return false;
    case ColorMode::kAuto:
      break;
  }
  const char* noColor = std::getenv("NO_COLOR");
  // A NO_COLOR that is set but empty counts as unset.
  if (noColor != nullptr && *noColor != '\0') return false;
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) return false;
  return IsColorTerminal(stream);
}

const char* Escape(Tone tone) {
  switch (tone) {
    case Tone::kGood:
      return "\033[32m";
    case Tone::kBad:
      return "\033[31m";
    case Tone::kWarning:
      return "\033[1;35m";
    case Tone::kEmphasis:
      return "\033[1m";
    case Tone::kQuiet:
      return "\033[2m";
    case Tone::kPlain:
      break;
  }
  return "";
}

}  // namespace

Style::Style(ColorMode mode, std::FILE* stream)
    : enabled_(WantsColor(mode, stream)) {}

std::string Style::Paint(const std::string& text, Tone tone) const {
  if (!enabled_ || tone == Tone::kPlain) return text;
  // The closing sequence resets all attributes, so text painted inside other painted text would
  // end the outer tone too.
  return Escape(tone) + text + "\033[0m";
}

}  // namespace qvfm_tool
