// Arbitrary bytes as the messages an editor sends `qvfm lsp`: the input is
// split at 0x1E bytes into message bodies, each framed with its true
// Content-Length (an odd first byte puts an initialize request first, so
// that the later messages reach the initialized server). Whatever the
// bodies: the server ends, everything it writes is framed JSON, and every
// request (an object with a numeric or string id, other than a response)
// before the exit notification gets exactly one response with its id.
// An initialize request's workspace root is taken out of it: references,
// hover and rename walk the root on disk, which the input would name.
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "harness_check.h"
#include "harnesses.h"
#include "lsp/message_framing.h"
#include "lsp/server.h"

namespace qv::fuzz {

namespace {

using Json = nlohmann::json;

std::vector<std::string> Bodies(std::string_view input) {
  std::vector<std::string> bodies;
  if (!input.empty() && (input[0] & 1) != 0) {
    bodies.emplace_back(
        R"({"jsonrpc":"2.0","id":"start","method":"initialize","params":{}})");
  }
  if (!input.empty()) input.remove_prefix(1);
  std::size_t begin = 0;
  for (std::size_t end;
       (end = input.find('\x1e', begin)) != std::string_view::npos;
       begin = end + 1) {
    bodies.emplace_back(input.substr(begin, end - begin));
  }
  bodies.emplace_back(input.substr(begin));
  return bodies;
}

// The id a body's response carries, as its dump; empty when none is due.
std::string ExpectedId(const std::string& body, bool& isExit) {
  const Json message = Json::parse(body, nullptr, false);
  isExit = false;
  if (!message.is_object()) return {};
  const auto id = message.find("id");
  const auto method = message.find("method");
  if (id == message.end()) {
    isExit = message.value("jsonrpc", Json()) == "2.0" &&
             method != message.end() && *method == "exit";
    return {};
  }
  if (!id->is_string() && !id->is_number_integer()) return {};
  const bool isResponse =
      (method == message.end() || !method->is_string()) &&
      (message.contains("result") || message.contains("error"));
  return isResponse ? std::string() : id->dump();
}

// `body` without the root of an initialize request (rootUri, rootPath,
// workspaceFolders), however its keys are spelt.
std::string WithoutRoot(const std::string& body) {
  Json message = Json::parse(body, nullptr, false);
  if (!message.is_object() || !message.contains("params") ||
      !message["params"].is_object()) {
    return body;
  }
  Json& params = message["params"];
  std::size_t erased = 0;
  for (const char* key : {"rootUri", "rootPath", "workspaceFolders"}) {
    erased += params.erase(key);
  }
  return erased == 0 ? body : message.dump();
}

}  // namespace

void RunLspInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> bodies =
      Bodies({reinterpret_cast<const char*>(data), size});
  std::string input;
  std::map<std::string, int> expected;
  bool exited = false;
  for (const std::string& given : bodies) {
    const std::string body = WithoutRoot(given);
    input +=
        "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    if (exited) continue;
    bool isExit = false;
    const std::string id = ExpectedId(body, isExit);
    if (!id.empty()) ++expected[id];
    exited = isExit;
  }
  std::istringstream in(input);
  std::ostringstream out;
  qvfm_tool::lsp::Server server;
  server.Run(in, out);

  std::map<std::string, int> answered;
  std::istringstream written(out.str());
  using qvfm_tool::lsp::Frame;
  for (Frame frame = qvfm_tool::lsp::ReadFrame(written);
       frame.kind != Frame::Kind::kEnd;
       frame = qvfm_tool::lsp::ReadFrame(written)) {
    QVFM_FUZZ_CHECK(frame.kind == Frame::Kind::kBody);
    const Json message = Json::parse(frame.body, nullptr, false);
    QVFM_FUZZ_CHECK(message.is_object());
    if (!message.contains("method")) {
      QVFM_FUZZ_CHECK(message.contains("result") != message.contains("error"));
      if (!message["id"].is_null()) ++answered[message["id"].dump()];
    }
  }
  QVFM_FUZZ_CHECK(answered == expected);
}

}  // namespace qv::fuzz
