/*
 * Builds the three message shapes the server sends, each with "jsonrpc" set to "2.0"; callers pass
 * a null id when the request's own cannot be used.
 */
#include "lsp/json_rpc.h"

namespace qvfm_tool::lsp {

Json Response(const Json& id, Json result) {
  return {{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}};
}

Json ErrorResponse(const Json& id, int code, const std::string& message) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"error", {{"code", code}, {"message", message}}}};
}

Json Notification(const std::string& method, Json params) {
  return {
      {"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}};
}

}  // namespace qvfm_tool::lsp
