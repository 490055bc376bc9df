// The language server: reads framed JSON-RPC messages, answers each request
// once, and publishes diagnostics as the editor's texts change. The
// workspace's code is scanned on a thread of its own (WorkspaceScanner):
// the requests that need its index wait for it without holding up the
// others.
#ifndef QVFM_TOOLS_LSP_SERVER_H_
#define QVFM_TOOLS_LSP_SERVER_H_

#include <cstdint>
#include <functional>
#include <istream>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"
#include "lsp/workspace_scanner.h"

namespace qvfm_tool::lsp {

class Server {
 public:
  Server();
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Serves `in` until "exit" or its end, then stops the scan and joins its
  // thread. Returns 0 after shutdown and exit, 1 otherwise (as the protocol
  // asks of an exit without shutdown). One Run per server.
  int Run(std::istream& in, std::ostream& out);

  // Test seams: while held, the workspace scan waits after each file.
  void HoldScan() { scanner_.Hold(); }
  void ReleaseScan() { scanner_.Release(); }

 private:
  enum class State { kStarting, kRunning, kShutDown };

  // A request answered once the code's index is current.
  struct Waiting {
    nlohmann::json id;
    std::function<nlohmann::json()> answer;
  };

  // The messages to send for one received message body, in order: a
  // request's response comes last, after the notifications it caused.
  std::vector<nlohmann::json> Handle(const std::string& body);
  // Adds the response to request `id` to outgoing_, unless it waits.
  void Answer(const nlohmann::json& id, const std::string& method,
              const nlohmann::json& params);
  // The result; nullopt when the response waits for the scan.
  std::optional<nlohmann::json> Request(const nlohmann::json& id,
                                        const std::string& method,
                                        const nlohmann::json& params);
  void Notify(const std::string& method, const nlohmann::json& params);

  nlohmann::json Initialize(const nlohmann::json& params);
  void Open(const nlohmann::json& params);
  void Change(const nlohmann::json& params);
  void Close(const nlohmann::json& params);
  void Configure(const nlohmann::json& params);
  void FilesChanged(const nlohmann::json& params);
  nlohmann::json Hover(const nlohmann::json& params);
  nlohmann::json Complete(const nlohmann::json& params);
  nlohmann::json Define(const nlohmann::json& params);
  std::optional<nlohmann::json> References(const nlohmann::json& id,
                                           const nlohmann::json& params);
  nlohmann::json CodeActions(const nlohmann::json& params);
  nlohmann::json PrepareRename(const nlohmann::json& params);
  std::optional<nlohmann::json> Rename(const nlohmann::json& id,
                                       const nlohmann::json& params);

  // `answer()` now when the index is current, else nullopt and later, on
  // the scan thread, once the scan that makes it current has finished.
  std::optional<nlohmann::json> WhenScanned(
      const nlohmann::json& id, std::function<nlohmann::json()> answer);
  bool CodeCurrent() const { return finished_ == requested_; }
  void StartScan();
  void ScanAll();
  void Rescan(std::vector<std::string> paths);
  void ScanFinished(std::uint64_t generation,
                    std::shared_ptr<const CodeIndex> index);
  void Cancel(const nlohmann::json& id);
  // Answers the waiting requests with an error: the scan was stopped.
  void CancelWaiting();

  const OpenDocument& DocumentOf(const nlohmann::json& params) const;
  void Publish(const OpenDocument& document);
  void PublishAll();
  void ShowError(const std::string& message);
  void Write(const nlohmann::json& message);

  // Lock notes. mutex_ guards every member from state_ to waiting_: the
  // main thread holds it while it handles one message and writes what that
  // caused; the scan thread while it installs a new index and answers the
  // waiting requests (ScanFinished). output_ guards out_ and each frame
  // written to it: taken under mutex_, or alone by the scan thread for its
  // progress reports, so that they never wait for a request's handling.
  // Order: mutex_, then the scanner's own lock or output_; the scan thread
  // takes mutex_ holding neither, and scanner_.Stop() (which joins the
  // thread) is called without mutex_.
  std::mutex mutex_;
  State state_ = State::kStarting;
  bool exited_ = false;
  bool progress_ = false;        // the client takes work-done progress
  Workspace workspace_;          // workspace_.code: the last finished index
  std::uint64_t requested_ = 0;  // the generation of the last scan asked
  std::uint64_t finished_ = 0;   // and of the last finished
  std::vector<Waiting> waiting_;
  std::vector<nlohmann::json> outgoing_;  // notifications of this message

  std::mutex output_;
  std::ostream* out_ = nullptr;

  // Last: destroyed first, its thread joined while the rest still exists.
  WorkspaceScanner scanner_;
};

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_SERVER_H_
