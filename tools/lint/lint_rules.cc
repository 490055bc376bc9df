/*
 * Holds the explanations of lint rules as one table and looks a rule up by name. LintRules builds
 * the table on its first call and hands out the same one afterwards; FindRule searches it. The
 * names are plain strings that the checks repeat when they add a finding, and no compiler check
 * ties the two together. A rule renamed in one place therefore has to be renamed in the other. The
 * same goes for the texts, which describe the behaviour of the checks in prose.
 */
#include "lint/lint_rules.h"

namespace qvfm_tool::lint {

// Returns a reference to a table that lasts until the program ends, so callers may keep references
// and pointers to its entries. The vector is const, so no entry can be added or moved after it is
// built. The order of the entries is the order in which a caller who lists the rules sees them.
const std::vector<located::Rule>& LintRules() {
  // A local static is built once, on the first call, and the language makes that step thread-safe.
  // Each entry gives the rule's name, a short summary and the full explanation, in this order,
  // because the braces fill the fields by position. Neighbouring string literals are joined
  // without a space, so each piece must bring its own blank at the seam: "enable a " and "feature,
  // " give "enable a feature, ". The platform words and stage texts are spelled out here and not
  // taken from the vocabulary, so a change there means editing these explanations by hand.
  static const std::vector<located::Rule> kRules = {
      {"enabled-value",
       "an \"enabled\" text that gives Disabled without saying \"0\"",
       "Only \"1\", \"release\", \"internal\" and \"publicbeta\" enable a "
       "feature, "
       "compared whole and case-sensitively. Every other text (\"true\", "
       "\"Release\", \"1 \", \"yes\") silently gives Disabled. Write one of "
       "those words, or \"0\" when Disabled is meant."},
      {"enabled-missing", "a feature without \"enabled\"",
       "A feature without an \"enabled\" attribute is Disabled. Say so with "
       "enabled=\"0\", or give the stage you mean."},
      {"configurable-value",
       "a \"configurableInRelease\" value that does not mean what it says",
       "Any non-empty value marks the feature configurable in release, \"0\" "
       "and \"false\" included, and an empty value marks nothing. Write "
       "configurableInRelease=\"1\" to mark the feature, and leave the "
       "attribute out to leave it unmarked."},
      {"config-value", "a \"config\" other than exactly \"release\"",
       "The build filter passes only for config=\"release\", byte for byte. "
       "Any other value (\"Release\", \"debug\", \"\", \" release\") rejects "
       "the "
       "feature and everything nested in it, which are then Disabled. Write "
       "\"release\" or leave the attribute out."},
      {"platform-empty", "an empty platform list",
       "A \"platform\" attribute that is empty or holds only commas and spaces "
       "matches no platform: the feature and everything nested in it are "
       "Disabled everywhere. Leave the attribute out to accept every "
       "platform."},
      {"platform-case", "a platform word in capitals",
       "Platform words are matched case-sensitively against the platform "
       "name: \"Win\" or \"MAC\" never match. Write them in lower case: all, "
       "win, mac, web, ios, linux."},
      {"platform-unknown", "a platform word that can never match",
       "Only \"all\", \"win\", \"mac\", \"web\", \"ios\" and \"linux\" can "
       "match. "
       "Other words (\"windows\", \"osx\", \"android\") never do, so they add "
       "nothing to the list."},
      {"platform-joined", "a platform list that relies on substring matching",
       "A list is split only at commas and spaces, and each word must be a "
       "platform word exactly. \"win;mac\", \"win/mac\" or \"winmac\" is one "
       "word "
       "that contains platform words but matches none of them. Separate the "
       "words with commas."},
      {"platform-substring",
       "a platform word accepted only because the platform name contains it",
       "The platform name is searched for each platform word, not compared "
       "with it. With --platform NAME, the lint warns where NAME contains a "
       "listed word without being it, unless NAME begins with that word and "
       "holds no other platform word (win64 and macos are taken as meant, "
       "winmac is not): the word is accepted although the author may not "
       "mean it. The platform \"darwin\" contains \"win\" and accepts every "
       "feature listed for win. The word \"all\" is never reported."},
      {"nameless-feature", "a \"Feature\" without a name",
       "A \"Feature\" whose \"name\" is missing or empty is dropped with "
       "everything inside it: its stage, its configurable mark, its properties "
       "and all its nested features."},
      {"nameless-property", "a \"Property\" without a name",
       "A \"Property\" whose \"name\" is missing or empty is skipped."},
      {"duplicate-feature", "a feature path defined again",
       "The first definition of a path in document order decides its stage; "
       "later ones change nothing (their properties and configurable marks "
       "still add up). Variants for different platforms cannot be written as "
       "repeated elements: merge them into one."},
      {"slash-in-name", "a feature name containing \"/\"",
       "Names are joined with \"/\" into paths, so a name \"A/B\" gives the "
       "same "
       "path as a feature B nested in A, and the two collide. Nest the feature "
       "instead."},
      {"repeated-attribute", "an attribute given twice on one element",
       "When an attribute occurs twice on one element the last occurrence "
       "counts and the first is silently dropped. Keep one."},
      {"unknown-attribute", "an attribute the walk ignores",
       "Attribute names are matched exactly and case-sensitively. A "
       "\"Feature\" "
       "reads name, enabled, config, platform and configurableInRelease; a "
       "\"Property\" reads name and value; \"Features\" and \"Properties\" "
       "read "
       "none. Anything else, usually a typo, is ignored."},
      {"unknown-element", "an element the walk ignores",
       "Element names are matched exactly and case-sensitively: only "
       "Features, Feature, Properties and Property are read. Anything else, "
       "usually a typo, is ignored with everything inside it."},
      {"misplaced-element", "a known element where the walk does not look",
       "A \"Feature\" is read only inside a \"Features\" list and a "
       "\"Property\" "
       "only inside a \"Properties\" list of a feature. A \"Feature\" directly "
       "inside a \"Feature\", a \"Property\" directly inside a \"Feature\" and "
       "similar misplaced elements are ignored with everything inside them."},
      {"ignored-list", "a second \"Features\" or \"Properties\"",
       "Only the first \"Features\" list of an element (and of the document) "
       "and the first \"Properties\" list of a feature are read; later ones "
       "are ignored with everything in them. Merge them into the first."},
      {"missing-root", "no root \"Features\" element",
       "A document without a top-level \"Features\" element declares nothing. "
       "The root must be named exactly \"Features\"."},
      {"unreachable-feature", "a feature that a disabled ancestor blocks",
       "A feature counts as enabled only when no ancestor that the same "
       "document holds is Disabled. A feature nested in a disabled one can "
       "therefore never be enabled by this document, whatever its own stage."},
      {"not-configurable",
       "a runtime entry that no query reads, since no document marks it",
       "The runtime document decides a name only when the built-in or the "
       "runtime document marks that name configurableInRelease. Every other "
       "runtime entry is ignored by every query of its name: the built-in "
       "document keeps deciding, and the entry looks as if it worked. Mark "
       "the entry configurableInRelease=\"1\" or remove it. An unmarked "
       "entry that holds a marked nested entry is not reported: it still "
       "acts as that entry's ancestor, so a Disabled stage there blocks it."},
      {"name-whitespace", "a name with white space at either end",
       "White space at the start or end of a \"name\" is part of the name: "
       "name=\" Editor\" defines the path \" Editor\", which a query for "
       "\"Editor\" never finds. Remove the white space."},
      {"entity-reference", "an entity reference left as literal text",
       "The library's reader expands the five predefined entities (&amp;, "
       "&lt;, &gt;, &quot;, &apos;) and character references, but no entity "
       "that a DOCTYPE declares: name=\"&e;\" is read as the three "
       "characters \"&e;\". Write the text itself."},
      {"position-parser",
       "XML that the library reads but stricter XML tools do not",
       "The library's reader is lenient: a closing tag closes the open element "
       "whatever its name, and attributes need no space between them. The "
       "lint's position parser is stricter; it mends such places to read on "
       "and reports each one, since other tools will refuse the document. "
       "Where it cannot mend the text, it says where it stopped and checks "
       "only what came before; the library still reads the whole document."},
  };
  // No copy is made on return, so the address of an entry stays the same from one call to the
  // next.
  return kRules;
}

// Finds a rule by its full name. The result points into the static table: the caller does not own
// it and must not delete it, and it stays valid for later calls. An unknown name is an ordinary
// outcome and gives a null pointer, not an exception, so test the result before using it.
const located::Rule* FindRule(std::string_view name) {
  // The loop variable has to be a reference. With a copy, the address returned below would belong
  // to a local object that is gone when the function returns. A plain scan is enough for a table
  // this small.
  for (const located::Rule& rule : LintRules()) {
    // Compares whole names, with case: "platform-case" finds its entry, while "platform" or
    // "Platform-Case" finds none. The scan stops at the first match, so if two entries had the
    // same name, the later one could not be reached through this function. Keep the names unique.
    if (rule.name == name) return &rule;
  }
  // Reached when no entry matched, which includes an empty name, since no rule in the table has
  // one.
  return nullptr;
}

}  // namespace qvfm_tool::lint
