/*
 * Runs full and partial code scans one job at a time on a single background thread and hands each
 * finished index to a hook. ScanAll and Rescan queue jobs under the lock; Loop takes them out and
 * runs Full or Partial with the lock released, so callers can queue more meanwhile. A new full
 * scan or Stop raises a flag that the running job polls after each file, and an interrupted job
 * gives up its result. Indexes are replaced, not edited, once handed over, so a reader can go on
 * using an older one.
 */
#include "lsp/workspace_scanner.h"

#include <algorithm>

#include "cli/tool_error.h"
#include "lsp/json_rpc.h"
#include "refs/source_tree.h"
#include "refs/tree_scan.h"

namespace qvfm_tool::lsp {

namespace {

// One full scan's work-done progress: the token created, then begin, a
// report each time the percentage grows (at most a hundred) and end. The
// scanning threads report concurrently; the lock keeps the percentages in
// order.
class Progress {
 public:
  Progress(const WorkspaceScanner::Hooks& hooks, bool enabled,
           std::uint64_t generation)
      : hooks_(hooks),
        enabled_(enabled),
        token_("qvfm-scan-" + std::to_string(generation)) {}

  void Begin() {
    if (!enabled_) return;
    hooks_.send({{"jsonrpc", "2.0"},
                 {"id", token_},
                 {"method", "window/workDoneProgress/create"},
                 {"params", {{"token", token_}}}});
    Send({{"kind", "begin"},
          {"title", "qvfm: scanning the code"},
          {"cancellable", false},
          {"message", "finding the sources"},
          {"percentage", 0}});
  }

  void Report(std::size_t scanned, std::size_t total) {
    if (!enabled_ || total == 0) return;
    // With 250 files, 2 scanned is 0 percent and sends nothing, since begin already said 0; 3
    // scanned is 1 percent and is sent.
    const int percentage = static_cast<int>(scanned * 100 / total);
    const std::lock_guard<std::mutex> lock(mutex_);
    // Threads may arrive out of order; a count lower than one already reported is dropped here.
    // Sending under the lock keeps the messages in the same order.
    if (percentage <= reported_) return;
    reported_ = percentage;
    Send({{"kind", "report"},
          {"message",
           std::to_string(scanned) + "/" + std::to_string(total) + " files"},
          {"percentage", percentage}});
  }

  void End(const std::string& message) {
    if (enabled_) Send({{"kind", "end"}, {"message", message}});
  }

 private:
  void Send(Json value) {
    hooks_.send(Notification("$/progress",
                             {{"token", token_}, {"value", std::move(value)}}));
  }

  const WorkspaceScanner::Hooks& hooks_;
  const bool enabled_;
  const std::string token_;
  std::mutex mutex_;
  int reported_ = 0;
};

}  // namespace

std::uint64_t WorkspaceScanner::ScanAll(ScanScope scope, bool progress) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_) return 0;
  scope_ = std::move(scope);
  progress_ = progress;
  scoped_ = true;
  // The full scan reads everything anew, so queued rescans are redundant. With the queue emptied,
  // the next job Loop takes is this one.
  queue_.clear();
  queue_.push_back({++generations_, true, {}});
  restarting_ = true;
  // The thread starts with the first full scan; Rescan needs no such step because it refuses to
  // queue before one.
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  wake_.notify_all();
  return generations_;
}

std::uint64_t WorkspaceScanner::Rescan(std::vector<std::string> paths) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (stopping_ || !scoped_) return 0;
  queue_.push_back({++generations_, false, std::move(paths)});
  wake_.notify_all();
  return generations_;
}

void WorkspaceScanner::Stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
  }
  // Joined outside the lock, because the thread must take it to leave its waits. Without a ScanAll
  // there is no thread to join.
  if (thread_.joinable()) thread_.join();
}

void WorkspaceScanner::Hold() {
  const std::lock_guard<std::mutex> lock(mutex_);
  held_ = true;
}

void WorkspaceScanner::Release() {
  const std::lock_guard<std::mutex> lock(mutex_);
  held_ = false;
  wake_.notify_all();
}

void WorkspaceScanner::Loop() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // Loop and the held scanning threads wait on the same condition variable, which is why the
    // notifiers wake all of them.
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    Job job = std::move(queue_.front());
    queue_.pop_front();
    // Cleared under the lock that took the job: the ScanAll that queued it no longer counts as an
    // interruption, but a later one does.
    restarting_ = false;
    lock.unlock();
    std::shared_ptr<const CodeIndex> index;
    try {
      index = job.full ? Full(job.generation) : Partial(job);
    } catch (const std::exception&) {
      // Out of memory: the last index stays, so that no request waits on.
      static const auto kNone = std::make_shared<const CodeIndex>();
      index = index_ ? index_ : kNone;
    }
    // A job that was overtaken hands over nothing; its generation gets no finished call, and the
    // full scan that replaced it reports under its own.
    if (index && !Interrupted()) hooks_.finished(job.generation, index);
    lock.lock();
  }
}

// False stops the scan. Runs on the scanning threads.
bool WorkspaceScanner::AfterFile() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Interrupted is part of the condition so that Stop and ScanAll also free a held scan; otherwise
  // the join in Stop would wait for a Release.
  wake_.wait(lock, [&] { return !held_ || Interrupted(); });
  return !Interrupted();
}

std::shared_ptr<const CodeIndex> WorkspaceScanner::Full(
    std::uint64_t generation) {
  ScanScope scope;
  bool progress = false;
  {
    // Copied under the lock, since ScanAll may replace the scope while this scan is running.
    const std::lock_guard<std::mutex> lock(mutex_);
    scope = scope_;
    progress = progress_;
  }
  Progress report(hooks_, progress, generation);
  report.Begin();
  std::vector<refs::SourceFile> files;
  try {
    files =
        refs::CollectSources({scope.root}, scope.excludes, refs::IsSourceName,
                             [this] { return Interrupted(); });
  } catch (const ToolError&) {
    // A root that cannot be read: a workspace without code.
  }
  std::vector<refs::ScannedFile> scanned;
  // The walk for sources can itself be cut short, leaving an incomplete list that must not be
  // scanned as if it were whole.
  if (!Interrupted()) {
    scanned = refs::ScanFiles(files, scope.scanning, [&](std::size_t done) {
      report.Report(done, files.size());
      return AfterFile();
    });
  }
  // Checked before the results are read, as a stopped scan may not have filled them all in. For a
  // restart the progress is still ended, because the client was told it began.
  if (Interrupted()) {
    // Stopped for good: the client is leaving, nothing more is sent.
    if (!stopping_) report.End("restarted");
    return nullptr;
  }
  auto index = std::make_shared<CodeIndex>();
  for (std::size_t i = 0; i < files.size(); ++i) {
    // A file that could not be scanned is left out of a full index, whereas Partial keeps its
    // former entry.
    if (scanned[i].error.empty()) {
      index->files[files[i].path] =
          std::make_shared<const IndexedFile>(Indexed(std::move(scanned[i])));
    }
  }
  report.End(std::to_string(index->files.size()) + " files scanned");
  index_ = index;
  return index;
}

std::shared_ptr<const CodeIndex> WorkspaceScanner::Partial(const Job& job) {
  // One unknown path, or no index yet, turns the whole job into a full scan under the same
  // generation.
  const bool known =
      index_ && std::all_of(job.paths.begin(), job.paths.end(),
                            [&](const std::string& path) {
                              return index_->files.count(path) != 0;
                            });
  if (!known) return Full(job.generation);
  refs::ScanSettings scanning;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    scanning = scope_.scanning;
  }
  std::vector<refs::SourceFile> files;
  for (const std::string& path : job.paths) files.push_back({path, path, true});
  std::vector<refs::ScannedFile> scanned = refs::ScanFiles(
      files, scanning, [this](std::size_t) { return AfterFile(); });
  if (Interrupted()) return nullptr;
  // Starts from a copy, so the index already handed over does not change under its readers; only
  // the rescanned files get new entries.
  auto index = std::make_shared<CodeIndex>(*index_);
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (scanned[i].vanished) {
      index->files.erase(files[i].path);
    } else if (scanned[i].error.empty()) {
      index->files[files[i].path] =
          std::make_shared<const IndexedFile>(Indexed(std::move(scanned[i])));
    }
  }
  index_ = index;
  return index;
}

}  // namespace qvfm_tool::lsp
