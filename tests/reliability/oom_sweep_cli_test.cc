// The command-line tool's document loading under the out-of-memory sweep:
// reading the file named on the command line and building the manager from
// it, with each allocation failing in turn. Loading either succeeds with the
// whole document, or fails with the tool's error or std::bad_alloc (which
// main() reports and exits on); it never loads part of a document and leaves
// no allocation behind.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "cli/document_input.h"
#include "cli/manager_setup.h"
#include "cli/tool_error.h"
#include "sanitizer_leak_check.h"
#include "support/allocation_hook.h"
#include "support/test_support.h"

namespace qv::testing {
namespace {

// Live blocks count from before main(), so that every block the sweep sees
// freed was counted when it was allocated.
struct CountLiveFromTheStart {
  CountLiveFromTheStart() { CountLiveAllocations(); }
} g_countLiveFromTheStart;

const char kDocument[] =
    "<Features>\n"
    "  <Feature name=\"Group\" enabled=\"1\"><Features>\n"
    "    <Feature name=\"LeafWithANameBeyondTheSmallBuffer\" enabled=\"1\" "
    "configurableInRelease=\"1\"/>\n"
    "  </Features></Feature>\n"
    "  <Feature name=\"Last\" enabled=\"1\" configurableInRelease=\"1\"/>\n"
    "</Features>\n";

struct Load {
  bool loaded = false;   // a manager holding the whole document
  bool refused = false;  // ToolError or std::bad_alloc
};

Load LoadDocument(const std::string& path) {
  Load load;
  try {
    const qvfm_tool::DocumentInput input = qvfm_tool::ReadDocumentInput(path);
    const std::unique_ptr<FeatureManagerImpl> manager =
        qvfm_tool::MakeManager(input, "win");
    load.loaded = manager->RuntimeFeatures().size() == 3 &&
                  manager->IsFeatureEnabled("Last");
  } catch (const qvfm_tool::ToolError&) {
    load.refused = true;
  } catch (const std::bad_alloc&) {
    load.refused = true;
  }
  return load;
}

TEST(OomSweepCli, DocumentLoading) {
  const std::string path = UniqueTempPath("oom_sweep_cli", ".xml");
  std::ofstream(path) << kDocument;
  ASSERT_TRUE(LoadDocument(path).loaded);  // also the one-time objects
  std::size_t n = 1;
  for (;; ++n) {
    const long live = LiveAllocations();
    FailAllocationAt(n);
    const Load load = LoadDocument(path);
    const bool injected = DisarmAllocationFailure();
    EXPECT_EQ(LiveAllocations(), live) << "blocks left behind at " << n;
    if (!injected) {
      EXPECT_TRUE(load.loaded);
      break;
    }
    EXPECT_TRUE(load.refused)
        << "allocation " << n << " failed, yet loading went on as if whole";
    EXPECT_FALSE(load.loaded);
    if (HasFailure()) break;
  }
  std::cout << "[  sweep   ] CLI document loading: " << n - 1
            << " failing allocations\n";
  RecordProperty("CLI document loading", static_cast<int>(n - 1));
  EXPECT_TRUE(LoadDocument(path).loaded);
  std::remove(path.c_str());
  ExpectNoLeaks();
}

}  // namespace
}  // namespace qv::testing
