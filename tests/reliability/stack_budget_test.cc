// Initialisation on a document nested exactly kMaxDocumentDepth deep fits a
// 128 KiB thread stack (musl's default, common in containers), both for
// plain nesting and for a chain of nested features, which the walk recurses
// through as well. A stack overflow crashes the test binary.
#include <gtest/gtest.h>
#include <pthread.h>

#include <sstream>
#include <string>
#include <vector>

#include "qv/feature_manager.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QVFM_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define QVFM_SANITIZED 1
#endif
#endif

namespace qv {
namespace {

constexpr std::size_t kSmallStack = 128 * 1024;

// kMaxDocumentDepth elements, each with an attribute, nested in one another.
std::string PlainNesting() {
  std::string text;
  for (int level = 0; level < kMaxDocumentDepth; ++level) text += "<a x=\"1\">";
  for (int level = 0; level < kMaxDocumentDepth; ++level) text += "</a>";
  return text;
}

// "Features" and "Feature" in turn, the innermost feature with a property:
// every level is read by the walk. Its deepest feature is returned in `name`.
std::string FeatureChain(std::string& name) {
  std::string text;
  std::vector<std::string> closing;
  int level = 0;
  for (; level < kMaxDocumentDepth - 2; ++level) {
    if (level % 2 == 0) {
      text += "<Features>";
      closing.push_back("</Features>");
    } else {
      text +=
          "<Feature name=\"F\" enabled=\"1\" platform=\"all\" "
          "configurableInRelease=\"1\">";
      closing.push_back("</Feature>");
      name += name.empty() ? "F" : "/F";
    }
  }
  // Two more levels, so the chain must end in a feature.
  static_assert(kMaxDocumentDepth % 2 == 0);
  text += "<Properties><Property name=\"P\" value=\"V\"/></Properties>";
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) text += *it;
  return text;
}

struct SmallStackRun {
  std::string document;
  int status = -1;
  std::vector<FeatureProperty> properties;
  std::string deepest;
};

void* Initialise(void* argument) {
  auto& run = *static_cast<SmallStackRun*>(argument);
  std::istringstream stream(run.document);
  run.status = InitFeatureManager(stream, "linux", "");
  if (run.status == kStatusSuccess && !run.deepest.empty()) {
    GetFeatureManager()->GetFeatureProperties(run.deepest, run.properties);
  }
  DeinitFeatureManager();
  return nullptr;
}

// Runs `run` on a thread with a 128 KiB stack.
void OnSmallStack(SmallStackRun& run) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, kSmallStack), 0);
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, Initialise, &run), 0);
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);
}

class StackBudget : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef QVFM_SANITIZED
    GTEST_SKIP() << "sanitizers enlarge every frame; the 128 KiB budget holds "
                    "for ordinary builds only";
#endif
  }
};

TEST_F(StackBudget, PlainNestingAtTheLimitFits128KiB) {
  SmallStackRun run;
  run.document = PlainNesting();
  OnSmallStack(run);
  EXPECT_EQ(run.status, kStatusSuccess);
}

TEST_F(StackBudget, FeatureChainAtTheLimitFits128KiB) {
  SmallStackRun run;
  run.document = FeatureChain(run.deepest);
  OnSmallStack(run);
  ASSERT_EQ(run.status, kStatusSuccess);
  // The walk reached the bottom of the chain.
  const std::vector<FeatureProperty> expected = {{"P", "V"}};
  EXPECT_EQ(run.properties, expected);
}

}  // namespace
}  // namespace qv
