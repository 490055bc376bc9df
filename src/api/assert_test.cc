/*
 * Checks where AssertFn() sends a failed assertion: to std::cerr while no handler is set,
 * otherwise to the handler given to SetAssertFunction(). That handler is global to the process, so
 * the fixture clears it before and after each test, and it also resets the global record that the
 * recording handler fills. Tests that look at the stream swap the buffer of std::cerr for a string
 * and read the text back.
 */
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "qv/feature_manager.h"
#include "support/test_support.h"

namespace qv {
namespace {

using qvfm::AssertFn;
using qvfm::SetAssertFunction;

// Redirects std::cerr into a string for one test.
class CerrCapture {
 public:
  // The members' order matters: captured_ is built first, so its buffer exists when std::cerr
  // takes it, and old_ keeps the buffer that the destructor puts back before captured_ goes.
  CerrCapture() : old_(std::cerr.rdbuf(captured_.rdbuf())) {}
  ~CerrCapture() {
    std::cerr.rdbuf(old_);
    std::cerr.clear();
  }
  CerrCapture(const CerrCapture&) = delete;
  CerrCapture& operator=(const CerrCapture&) = delete;
  std::string text() const { return captured_.str(); }

 private:
  std::ostringstream captured_;
  std::streambuf* old_;
};

struct HandlerCall {
  int calls = 0;
  // Starts as the opposite of what a failed assertion delivers, as messageWasNull does, so an
  // untouched record cannot pass for a report.
  bool condition = true;
  const char* file = nullptr;
  unsigned line = 0;
  std::string message;
  bool messageWasNull = true;
};
HandlerCall g_call;

void RecordingHandler(bool condition, const char* const file, unsigned line,
                      const char* const message) {
  ++g_call.calls;
  g_call.condition = condition;
  g_call.file = file;
  g_call.line = line;
  g_call.messageWasNull = message == nullptr;
  if (message != nullptr) g_call.message = message;
}

void ThrowingHandler(bool, const char* const, unsigned, const char* const) {
  throw std::runtime_error("handler failed");
}

class AssertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAssertFunction(nullptr);
    g_call = HandlerCall();
  }
  void TearDown() override { SetAssertFunction(nullptr); }
};

TEST_F(AssertTest, WritesTheReportToStandardError) {
  // A null message ends the report after the line number, while an empty one still adds the line
  // break before it.
  const std::pair<const char*, const char*> cases[] = {
      {"x", "QVFM: Assertion Failure !\nFile: a.cpp, Line : 12\nx"},
      {nullptr, "QVFM: Assertion Failure !\nFile: a.cpp, Line : 12"},
      {"", "QVFM: Assertion Failure !\nFile: a.cpp, Line : 12\n"},
  };
  for (const auto& [message, expected] : cases) {
    CerrCapture capture;
    AssertFn(false, "a.cpp", 12, message);
    EXPECT_EQ(capture.text(), expected);
  }
}

TEST_F(AssertTest, TrueConditionReportsNothing) {
  SetAssertFunction(&RecordingHandler);
  CerrCapture capture;
  AssertFn(true, "a.cpp", 1, "m");
  EXPECT_EQ(g_call.calls, 0);
  EXPECT_EQ(capture.text(), "");
}

TEST_F(AssertTest, NullFileNameLeavesTheStreamUsable) {
  CerrCapture capture;
  AssertFn(false, nullptr, 3, "m");
  EXPECT_TRUE(std::cerr.good());
  // Had the null file name set badbit, this text would be dropped and the comparison below would
  // fail.
  std::cerr << "|after";
  EXPECT_EQ(capture.text(),
            "QVFM: Assertion Failure !\nFile: , Line : 3\nm|after");
}

TEST_F(AssertTest, HandlerReceivesTheReportInsteadOfTheStream) {
  SetAssertFunction(&RecordingHandler);
  CerrCapture capture;
  static const char kFile[] = "b.cpp";
  AssertFn(false, kFile, 77, nullptr);
  EXPECT_EQ(g_call.calls, 1);
  EXPECT_FALSE(g_call.condition);
  // Compares addresses, not characters: the handler gets the caller's own pointer.
  EXPECT_EQ(g_call.file, kFile);
  EXPECT_EQ(g_call.line, 77u);
  // The null message passed above arrives as an empty string.
  EXPECT_FALSE(g_call.messageWasNull);
  EXPECT_EQ(g_call.message, "");
  EXPECT_EQ(capture.text(), "");
}

TEST_F(AssertTest, ThrowingHandlerDoesNotEscape) {
  SetAssertFunction(&ThrowingHandler);
  EXPECT_NO_THROW(AssertFn(false, "c.cpp", 1, "m"));
}

TEST_F(AssertTest, InstallingAssertFnItselfIsRefused) {
  SetAssertFunction(&RecordingHandler);
  SetAssertFunction(&AssertFn);
  AssertFn(false, "d.cpp", 1, "m");
  // One call shows that the refused installation left the earlier handler in place.
  EXPECT_EQ(g_call.calls, 1);

  SetAssertFunction(nullptr);
  SetAssertFunction(&AssertFn);
  CerrCapture capture;
  AssertFn(false, "d.cpp", 2, "m");  // would recurse forever if installed
  EXPECT_EQ(capture.text(),
            "QVFM: Assertion Failure !\nFile: d.cpp, Line : 2\nm");
}

TEST_F(AssertTest, NullHandlerRestoresTheStreamAndHandlerSurvivesTheManager) {
  SetAssertFunction(&RecordingHandler);
  {
    const testing::ScopedManager manager(testing::Document(""));
    ASSERT_EQ(manager.status(), kStatusSuccess);
  }
  AssertFn(false, "e.cpp", 5, "m");
  // The manager was destroyed with the block above, yet the handler still gets the report.
  EXPECT_EQ(g_call.calls, 1);
  SetAssertFunction(nullptr);
  CerrCapture capture;
  AssertFn(false, "e.cpp", 6, "m");
  EXPECT_EQ(g_call.calls, 1);
  EXPECT_NE(capture.text(), "");
}

}  // namespace
}  // namespace qv
