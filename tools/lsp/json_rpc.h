// JSON-RPC 2.0 messages as the protocol uses them: the error codes, and the
// responses and notifications the server sends.
#ifndef QVFM_TOOLS_LSP_JSON_RPC_H_
#define QVFM_TOOLS_LSP_JSON_RPC_H_

#include <string>

#include <nlohmann/json.hpp>

namespace qvfm_tool::lsp {

using Json = nlohmann::json;

enum ErrorCode : int {
  kParseError = -32700,
  kInvalidRequest = -32600,
  kMethodNotFound = -32601,
  kInvalidParams = -32602,
  kInternalError = -32603,
  kServerNotInitialized = -32002,
  kRequestCancelled = -32800,
  kRequestFailed = -32803,
};

// A request's failure: thrown by a handler, answered as an error response.
struct RpcError {
  int code;
  std::string message;
};

Json Response(const Json& id, Json result);
Json ErrorResponse(const Json& id, int code, const std::string& message);
Json Notification(const std::string& method, Json params);

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_JSON_RPC_H_
