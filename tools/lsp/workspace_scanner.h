// The workspace's code scanned on a thread of its own, so that the server
// answers the editor while it runs: full scans (at the start, after a change
// of the settings, when a file appears) reported as work-done progress, and
// rescans of single files (saved, closed, changed on disk).
#ifndef QVFM_TOOLS_LSP_WORKSPACE_SCANNER_H_
#define QVFM_TOOLS_LSP_WORKSPACE_SCANNER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/code_index.h"
#include "refs/reference_scanner.h"

namespace qvfm_tool::lsp {

// What a full scan reads: the sources under `root` but the excluded ones,
// with the configured wrappers.
struct ScanScope {
  std::string root;
  std::vector<std::string> excludes;
  refs::ScanSettings scanning;
};

class WorkspaceScanner {
 public:
  // Both called on the scan thread, never under the scanner's lock.
  struct Hooks {
    // Writes one message to the client; the server's own writes may run
    // at the same time, so it locks what it writes to.
    std::function<void(const nlohmann::json&)> send;
    // Hands over the index job `generation` made; its last call.
    std::function<void(std::uint64_t generation,
                       std::shared_ptr<const CodeIndex> index)>
        finished;
  };

  explicit WorkspaceScanner(Hooks hooks) : hooks_(std::move(hooks)) {}
  ~WorkspaceScanner() { Stop(); }
  WorkspaceScanner(const WorkspaceScanner&) = delete;
  WorkspaceScanner& operator=(const WorkspaceScanner&) = delete;

  // Queues a full scan of `scope` in place of the queued work, and stops a
  // running one (its index would be stale). With `progress` it is reported
  // by window/workDoneProgress/create and $/progress begin, report, end.
  // Returns the job's generation (they count up from 1).
  std::uint64_t ScanAll(ScanScope scope, bool progress);
  // Queues a rescan of `paths` after the queued work: a file the last
  // index holds is read again (dropped when it is gone); any other path
  // makes it a full scan of the last scope, whose walk decides whether the
  // file belongs to the workspace. 0 (and nothing queued) before any
  // ScanAll.
  std::uint64_t Rescan(std::vector<std::string> paths);
  // Stops the running job and joins the thread: no hook runs once it
  // returns, and no job after it. Safe to call twice.
  void Stop();

  // Test seam: while held, the scan waits after each file it scanned
  // (until Release or Stop), so that a test sees it running.
  void Hold();
  void Release();

 private:
  struct Job {
    std::uint64_t generation = 0;
    bool full = false;
    std::vector<std::string> paths;  // of a rescan
  };

  void Loop();
  std::shared_ptr<const CodeIndex> Full(std::uint64_t generation);
  std::shared_ptr<const CodeIndex> Partial(const Job& job);
  bool AfterFile();
  bool Interrupted() const { return stopping_ || restarting_; }

  Hooks hooks_;
  // Lock notes: mutex_ guards the queue, the scope, the generation
  // counter, the hold and the thread's start; stopping_ and restarting_
  // are set under it (for the waits) and read without it by the scanning
  // threads. index_ belongs to the scan thread alone.
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  ScanScope scope_;
  bool progress_ = false;
  bool scoped_ = false;  // a ScanAll came
  std::uint64_t generations_ = 0;
  bool held_ = false;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> restarting_{false};
  std::shared_ptr<const CodeIndex> index_;
  std::thread thread_;
};

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_WORKSPACE_SCANNER_H_
