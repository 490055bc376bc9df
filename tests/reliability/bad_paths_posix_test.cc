// Paths that do not name a readable regular file, made with POSIX calls: a
// directory, a FIFO, a device, a file the process may not read and one whose
// reading fails. Built where those calls exist (not on Windows, whose
// equivalents src/documents/document_file_test.cc covers).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace qv::testing {
namespace {

using namespace std::chrono_literals;

// ---------------------------------------------------------------------------
// Paths that do not name a readable regular file.

class BadPaths : public ::testing::Test {
 protected:
  void TearDown() override {
    DeinitFeatureManager();
    for (const std::string& path : created_) {
      std::remove(path.c_str());
      rmdir(path.c_str());
    }
  }

  std::string TempPath(const std::string& name) {
    const std::string path =
        ::testing::TempDir() + "qvfm_" + std::to_string(getpid()) + "_" + name;
    created_.push_back(path);
    return path;
  }

 private:
  std::vector<std::string> created_;
};

TEST_F(BadPaths, DirectoryIsADocumentError) {
  const std::string path = TempPath("directory");
  ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
  EXPECT_EQ(InitFeatureManager(path, "win", ""), kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

// A FIFO is not a document: the library refuses it at once rather than
// waiting for a writer that may never come.
TEST_F(BadPaths, FifoIsRefusedWithoutWaiting) {
  const std::string path = TempPath("fifo");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  std::future<int> status = std::async(
      std::launch::async, [&] { return InitFeatureManager(path, "win", ""); });
  if (status.wait_for(5s) != std::future_status::ready) {
    // Release the blocked reader with a writer that closes at once.
    const int writer = open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
    status.wait();
    FAIL() << "InitFeatureManager blocked on a FIFO without a writer";
  }
  EXPECT_EQ(status.get(), kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

// A device is not a document either, also one that ends at once.
TEST_F(BadPaths, DeviceIsADocumentError) {
  EXPECT_EQ(InitFeatureManager("/dev/null", "win", ""), kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

// Runs `check` in a child process without root's right to read any file;
// the child's exit status is the result.
template <class Check>
int InChildWithoutPrivileges(Check&& check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(125);
    }
    _exit(check());
  }
  int wstatus = 0;
  waitpid(child, &wstatus, 0);
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 126;
}

TEST_F(BadPaths, UnreadableFileIsADocumentError) {
  const std::string path = TempPath("unreadable.xml");
  std::ofstream(path) << Document("<Feature name=\"a\" enabled=\"1\"/>");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  const int result = InChildWithoutPrivileges([&] {
    if (access(path.c_str(), R_OK) == 0) return 124;  // still readable
    const int status = InitFeatureManager(path, "win", "");
    return status == kStatusDocumentError && !IsFeatureManagerInitialized() ? 0
                                                                            : 1;
  });
  if (result == 124 || result == 125) {
    GTEST_SKIP() << "cannot drop the right to read the file here";
  }
  EXPECT_EQ(result, 0);
}

// A file that opens but whose reading fails.
TEST_F(BadPaths, ReadErrorIsADocumentError) {
  EXPECT_EQ(InitFeatureManager("/proc/self/mem", "win", ""),
            kStatusDocumentError);
  EXPECT_FALSE(IsFeatureManagerInitialized());
}

}  // namespace
}  // namespace qv::testing
