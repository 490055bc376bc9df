// The language server: reads framed JSON-RPC messages, answers each request
// once, and publishes diagnostics as the editor's texts change.
#ifndef QVFM_TOOLS_LSP_SERVER_H_
#define QVFM_TOOLS_LSP_SERVER_H_

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/workspace.h"

namespace qvfm_tool::lsp {

class Server {
 public:
  // The messages to send for one received message body, in order: a
  // request's response comes last, after the notifications it caused.
  std::vector<nlohmann::json> Handle(const std::string& body);

  // Serves `in` until "exit" or its end. Returns 0 after shutdown and exit,
  // 1 otherwise (as the protocol asks of an exit without shutdown).
  int Run(std::istream& in, std::ostream& out);

  bool exited() const { return exited_; }

 private:
  enum class State { kStarting, kRunning, kShutDown };

  nlohmann::json Request(const std::string& method,
                         const nlohmann::json& params);
  void Notify(const std::string& method, const nlohmann::json& params);

  nlohmann::json Initialize(const nlohmann::json& params);
  void Open(const nlohmann::json& params);
  void Change(const nlohmann::json& params);
  void Close(const nlohmann::json& params);
  void Configure(const nlohmann::json& params);
  nlohmann::json Hover(const nlohmann::json& params);
  nlohmann::json Complete(const nlohmann::json& params);
  nlohmann::json Define(const nlohmann::json& params);
  nlohmann::json References(const nlohmann::json& params);
  nlohmann::json CodeActions(const nlohmann::json& params);
  nlohmann::json PrepareRename(const nlohmann::json& params);
  nlohmann::json Rename(const nlohmann::json& params);

  const OpenDocument& DocumentOf(const nlohmann::json& params) const;
  void Publish(const OpenDocument& document);
  void PublishAll();
  void ShowError(const std::string& message);

  State state_ = State::kStarting;
  bool exited_ = false;
  Workspace workspace_;
  std::vector<nlohmann::json> outgoing_;  // notifications of this message
};

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_SERVER_H_
