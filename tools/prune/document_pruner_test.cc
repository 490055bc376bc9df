/*
 * Runs RemoveFeature on small inline documents and compares the whole output text, the removal
 * count and the nested paths, so one stray or lost byte fails a case. A second test covers
 * refusal, where only an error may come back.
 */
#include "prune/document_pruner.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace qvfm_prune {
namespace {

struct Case {
  const char* what;
  const char* feature;
  const char* before;
  const char* after;
  int removed;
  // Full paths in sorted order without repeats, as RemoveFeature returns them.
  std::vector<std::string> nested;
};

// Two cases aim at the markup scan. The "</Feature>" inside CDATA must not close N, or the cut for
// A would end early, and the "/>" in the quoted x attribute must not end B's tag.
TEST(RemoveFeature, CutsTheElementAndKeepsEveryOtherByte) {
  const Case cases[] = {
      {"own lines go with it",
       "A/B",
       "<Features>\n  <Feature name=\"A\">\n    <Features>\n"
       "      <Feature name=\"B\" enabled=\"1\"/>\n"
       "      <Feature name=\"C\"/>\n    </Features>\n  </Feature>\n"
       "</Features>\n",
       "<Features>\n  <Feature name=\"A\">\n    <Features>\n"
       "      <Feature name=\"C\"/>\n    </Features>\n  </Feature>\n"
       "</Features>\n",
       1,
       {}},
      {"with what it holds, comments and CR LF around kept",
       "A",
       "<Features>\r\n<!-- a -->\r\n <Feature name=\"A\"><Properties>"
       "<Property name=\"p\" value=\"&gt;\"/></Properties><Features>"
       "<Feature name=\"N\"><![CDATA[</Feature>]]></Feature></Features>"
       "</Feature>\r\n<!-- b -->\r\n</Features>",
       "<Features>\r\n<!-- a -->\r\n<!-- b -->\r\n</Features>",
       1,
       {"A/N"}},
      {"sharing a line: only its own bytes",
       "B",
       "<Features><Feature name=\"A\"/><Feature name='B' x=\"/>\"/>"
       "<Feature name=\"C\"/></Features>",
       "<Features><Feature name=\"A\"/><Feature name=\"C\"/></Features>",
       1,
       {}},
      {"every definition of the name",
       "A",
       "<Features>\n<Feature name=\"A\"/>\n<Feature name=\"B\"/>\n"
       "<Feature name=\"A\" enabled=\"0\"></Feature>\n</Features>\n",
       "<Features>\n<Feature name=\"B\"/>\n</Features>\n",
       2,
       {}},
      {"an entity in the name",
       "R&D",
       "<Features>\n<Feature name=\"R&amp;D\"/>\n</Features>\n",
       "<Features>\n</Features>\n",
       1,
       {}},
      {"an absent name changes nothing",
       "Z",
       "<Features><Feature name=\"A\"/></Features>",
       "<Features><Feature name=\"A\"/></Features>",
       0,
       {}},
      {"a prefix is not a parent",
       "A",
       "<Features><Feature name=\"AB\"/></Features>",
       "<Features><Feature name=\"AB\"/></Features>",
       0,
       {}},
  };
  for (const Case& c : cases) {
    const DocumentPrune pruned = RemoveFeature(c.before, c.feature);
    // The error is compared first because a failed call also changes text and removed, and its
    // message explains those mismatches.
    EXPECT_EQ(pruned.error, "") << c.what;
    EXPECT_EQ(pruned.text, c.after) << c.what;
    EXPECT_EQ(pruned.removed, c.removed) << c.what;
    EXPECT_EQ(pruned.nested, c.nested) << c.what;
  }
}

// One document is never closed and the other is closed by the wrong name. Both are refused before
// result.text is assigned, so the text is empty rather than a copy of the input.
TEST(RemoveFeature, RefusesDocumentsItCannotReadAsWritten) {
  for (const char* text : {"<Features><Feature name=\"A\">",
                           "<Features><Feature name=\"A\"></X>"
                           "</Features>"}) {
    const DocumentPrune pruned = RemoveFeature(text, "A");
    EXPECT_NE(pruned.error, "") << text;
    EXPECT_EQ(pruned.text, "") << text;
  }
}

}  // namespace
}  // namespace qvfm_prune
