// Colour for the text output: on for a terminal (unless NO_COLOR is set or
// TERM is "dumb") with --color auto, always or never as asked.
#ifndef QVFM_TOOLS_CLI_STYLE_H_
#define QVFM_TOOLS_CLI_STYLE_H_

#include <cstdio>
#include <string>

#include "cli/common_options.h"

namespace qvfm_tool {

enum class Tone { kPlain, kGood, kBad, kWarning, kEmphasis, kQuiet };

class Style {
 public:
  // Decides once, for the stream `stream` the text goes to.
  Style(ColorMode mode, std::FILE* stream);

  // `text` wrapped in the escape sequences of `tone`, or unchanged.
  std::string Paint(const std::string& text, Tone tone) const;
  bool enabled() const { return enabled_; }

 private:
  bool enabled_;
};

}  // namespace qvfm_tool

#endif  // QVFM_TOOLS_CLI_STYLE_H_
