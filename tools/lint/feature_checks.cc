/*
 * Checks the attribute values of one Feature element and explains what a doubtful value really
 * does. CheckFeatureValues runs four independent checks, for stage, build filter, platform list
 * and configurable mark, and each reads the last occurrence of its attribute. The platform list is
 * split into tokens that are judged one at a time, by tests that run from exact words to mere
 * guesses. Nothing is kept between calls; results go to the sink in the context.
 */
#include "lint/feature_checks.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "cli/names.h"
#include "documents/text_tokens.h"
#include "documents/vocabulary.h"
#include "located/nearest_name.h"
#include "qv/feature_manager.h"

namespace qvfm_tool::lint {

namespace {

namespace words = qv::vocabulary;

const std::vector<std::string_view> kPlatformWords(
    std::begin(words::kPlatformWords), std::end(words::kPlatformWords));
// The texts an author may mean: "0" (Disabled, said plainly) and the stage
// texts that enable.
const std::vector<std::string_view> kStageTexts = {
    "0", words::kReleaseStageTexts[0], words::kReleaseStageTexts[1],
    words::kInternalStageText, words::kPublicBetaStageText};

// The lambda takes an unsigned char, which keeps bytes above 127 within the range that tolower
// accepts.
std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(
      lowered.begin(), lowered.end(), lowered.begin(),
      [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Text of white space alone gives an empty string. For " 1 ", first and last are both 1, so the
// result is "1".
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// What the author probably meant by a stage text that gives Disabled.
std::string StageHint(std::string_view text) {
  // Case and outer white space are removed only to guess what was meant; the value itself has
  // already been judged as written.
  const std::string lowered = Lowered(Trimmed(text));
  if (lowered == "true" || lowered == "yes" || lowered == "on" ||
      lowered == "enabled") {
    return "; write \"1\" to enable it";
  }
  if (lowered == "false" || lowered == "no" || lowered == "off" ||
      lowered == "disabled") {
    return "; write \"0\" to say so";
  }
  // A match here means that the text differs from a stage text only in case or outer white space:
  // "Release" and "release " both lead to "release".
  for (const std::string_view known : kStageTexts) {
    if (lowered == known) {
      return "; the texts are compared whole and case-sensitively: write " +
             Quoted(known);
    }
  }
  // A suggestion of one character, "0" or "1", is dropped, since nearness to so short a text says
  // little. The full list of texts is given instead.
  const std::string nearest = located::NearestName(text, kStageTexts);
  if (!nearest.empty() && nearest.size() > 1)
    return "; did you mean " + Quoted(nearest) + "?";
  return "; write \"1\", \"release\", \"internal\", \"publicbeta\" or \"0\"";
}

void CheckEnabled(const FeatureCheckContext& context,
                  const pugi::xml_node& element, const std::string& path) {
  const pugi::xml_attribute enabled =
      located::LastAttribute(element, words::kEnabledAttribute);
  if (!enabled) {
    context.sink.Add(context.document.Offset(element), "enabled-missing",
                     "feature " + Quoted(path) +
                         " has no \"enabled\" attribute, so it is Disabled; "
                         "write enabled=\"0\" to say so");
    return;
  }
  const std::string text = enabled.value();
  // The library's own conversion decides which texts give Disabled.
  const qv::QVFeatureEnableStage stage(text);
  // "0" is the one Disabled text that passes without a finding. Any other text that the conversion
  // turns into Disabled is reported, an empty one included.
  if (static_cast<bool>(stage) || text == "0") return;
  context.sink.Add(context.document.Offset(enabled), "enabled-value",
                   "enabled=" + Quoted(text) +
                       " is not a stage text: feature " + Quoted(path) +
                       " is Disabled" + StageHint(text));
}

void CheckConfig(const FeatureCheckContext& context,
                 const pugi::xml_node& element, const std::string& path) {
  const pugi::xml_attribute config =
      located::LastAttribute(element, words::kConfigAttribute);
  // The value is a C string, so it is wrapped in a string_view to compare characters and not
  // pointers. An absent attribute passes, but config="" is present and is reported.
  if (!config || std::string_view(config.value()) == words::kReleaseConfig)
    return;
  // "Release" or " release" gets the advice on exact spelling; "debug" gets the other text.
  const std::string hint =
      Lowered(Trimmed(config.value())) == words::kReleaseConfig
          ? "; write exactly \"release\""
          : "; only \"release\" passes, or leave the attribute out";
  context.sink.Add(
      context.document.Offset(config), "config-value",
      "config=" + Quoted(config.value()) + " rejects feature " + Quoted(path) +
          " and everything nested in it: they are Disabled" + hint);
}

// Judges the mark on a single element. The function of the same name in configurable_check.h has
// other parameters and works on a whole document.
void CheckConfigurable(const FeatureCheckContext& context,
                       const pugi::xml_node& element, const std::string& path) {
  const pugi::xml_attribute mark =
      located::LastAttribute(element, words::kConfigurableAttribute);
  if (!mark) return;
  const std::string_view value = mark.value();
  // What is left after this line and the empty test is a value such as "0" or "false", which marks
  // the feature in spite of its wording.
  if (value == "1") return;
  if (value.empty()) {
    context.sink.Add(
        context.document.Offset(mark), "configurable-value",
        "configurableInRelease=\"\" does not mark " + Quoted(path) +
            "; write \"1\" to mark it, or leave the attribute out");
    return;
  }
  context.sink.Add(context.document.Offset(mark), "configurable-value",
                   "configurableInRelease=" + Quoted(value) + " marks " +
                       Quoted(path) +
                       " configurable in release all the same (any non-empty "
                       "value does); write \"1\", or leave the attribute out "
                       "to leave it unmarked");
}

// How many platform words `token` holds, ignoring case: "winmac" holds two.
std::size_t PlatformWordsIn(std::string_view token) {
  // A word counts once however often it occurs: "winmac" gives 2, "darwin" gives 1 for "win", and
  // "winwin" also gives 1.
  const std::string lowered = Lowered(token);
  std::size_t count = 0;
  for (const std::string_view word : kPlatformWords) {
    if (lowered.find(word) != std::string::npos) ++count;
  }
  return count;
}

// Any character that is neither letter nor digit counts, so "win;mac" and "win-64" qualify and
// "win64" does not.
bool HasSeparatorLike(std::string_view token) {
  return std::any_of(token.begin(), token.end(),
                     [](unsigned char c) { return std::isalnum(c) == 0; });
}

// The platform word an author most likely meant by another common name.
std::string_view AliasOf(std::string_view lowered) {
  // Compared whole against lowered text, so callers must lower the token first. An empty result
  // means that there is no alias.
  static const std::pair<std::string_view, std::string_view> kAliases[] = {
      {"windows", "win"}, {"win32", "win"},  {"win64", "win"},
      {"macos", "mac"},   {"osx", "mac"},    {"darwin", "mac"},
      {"iphone", "ios"},  {"ipados", "ios"}, {"browser", "web"},
      {"wasm", "web"},    {"unix", "linux"}, {"ubuntu", "linux"},
  };
  for (const auto& [alias, word] : kAliases) {
    if (lowered == alias) return word;
  }
  return {};
}

void CheckPlatformToken(const FeatureCheckContext& context,
                        std::string_view token) {
  // The tokens are views into the parsed value: point at the word itself.
  const std::size_t at = context.document.OffsetInValue(token.data());
  const auto isWord = [](std::string_view text) {
    return text == words::kAllPlatforms ||
           std::find(kPlatformWords.begin(), kPlatformWords.end(), text) !=
               kPlatformWords.end();
  };
  const std::string lowered = Lowered(token);
  if (isWord(token)) {
    // With --platform: a word that the name contains without being it,
    // except a plain prefix such as win64 or macos (that word alone).
    const std::string& name = context.platform;
    // For the word "win", "darwin" finds it at 3 and is reported. "win64" finds it at 0 and holds
    // one platform word, so it passes. "winmac" also finds it at 0 but holds two, so it is
    // reported. An empty name contains no token and passes.
    const std::size_t found = name.find(token);
    if (token == words::kAllPlatforms || name == token ||
        found == std::string::npos)
      return;
    if (found == 0 && PlatformWordsIn(name) == 1) return;
    context.sink.Add(at, "platform-substring",
                     "platform " + Quoted(name) + " accepts " + Quoted(token) +
                         " only because it contains " + Quoted(token) +
                         ": the platform name is searched for each word");
    return;
  }
  // The token was no word as written but is one in lower case, so case is the sole problem: "Win"
  // or "ALL".
  if (isWord(lowered)) {
    context.sink.Add(at, "platform-case",
                     "platform word " + Quoted(token) +
                         " never matches: words are case-sensitive; write " +
                         Quoted(lowered));
    return;
  }
  // From here on `words` is this count and hides the vocabulary alias. "winmac" is joined because
  // it holds two words, "win-64" because it holds one and a separator. "windows" holds one without
  // a separator and goes on to the alias lookup.
  const std::size_t words = PlatformWordsIn(token);
  if (words >= 2 || (words == 1 && HasSeparatorLike(token))) {
    context.sink.Add(at, "platform-joined",
                     "platform word " + Quoted(token) +
                         " is one word that matches nothing: lists are split "
                         "only at commas and spaces, and each word must be a "
                         "platform word exactly; separate the words with "
                         "commas");
    return;
  }
  // A known alias is preferred to the nearest spelling, so "osx" suggests "mac", which is not
  // close to it in letters.
  const std::string_view alias = AliasOf(lowered);
  context.sink.Add(
      at, "platform-unknown",
      "platform word " + Quoted(token) +
          " never matches: only \"all\", \"win\", \"mac\", "
          "\"web\", \"ios\" and \"linux\" can" +
          (alias.empty() ? located::DidYouMean(token, kPlatformWords)
                         : "; did you mean " + Quoted(alias) + "?"));
}

void CheckPlatform(const FeatureCheckContext& context,
                   const pugi::xml_node& element, const std::string& path) {
  const pugi::xml_attribute platform =
      located::LastAttribute(element, words::kPlatformAttribute);
  if (!platform) return;
  // The tokens are views into the parsed attribute value and hold no text of their own, so they
  // depend on the XML document staying alive.
  std::vector<std::string_view> tokens;
  qv::detail::SplitTokens(std::string_view(platform.value()),
                          words::kPlatformListSeparators, tokens);
  // Both an empty value and one made of separators alone, such as " , ", end here. That is a
  // different case from the absent attribute above, which accepts every platform.
  if (tokens.empty()) {
    context.sink.Add(context.document.Offset(platform), "platform-empty",
                     "platform=" + Quoted(platform.value()) +
                         " lists no platform: feature " + Quoted(path) +
                         " and everything nested in it are Disabled "
                         "everywhere; leave the attribute out to accept "
                         "every platform");
    return;
  }
  // Tokens are judged separately, so one list can give several findings: "Win,osx" gives a
  // platform-case and a platform-unknown.
  for (const std::string_view token : tokens) {
    CheckPlatformToken(context, token);
  }
}

}  // namespace

void CheckFeatureValues(const FeatureCheckContext& context,
                        const pugi::xml_node& element,
                        const std::string& path) {
  // No check stops the others, so one element can collect findings from all four.
  CheckEnabled(context, element, path);
  CheckConfig(context, element, path);
  CheckPlatform(context, element, path);
  CheckConfigurable(context, element, path);
}

}  // namespace qvfm_tool::lint
