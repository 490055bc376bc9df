// An editor's side of the server for tests: the server runs on a thread of
// its own behind two in-process pipes, and the test sends messages and
// reads what comes back in order, as a client would, while the server's
// scan thread is still at work.
#ifndef QVFM_TOOLS_LSP_TEST_CLIENT_H_
#define QVFM_TOOLS_LSP_TEST_CLIENT_H_

#include <condition_variable>
#include <functional>
#include <istream>
#include <mutex>
#include <ostream>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lsp/message_framing.h"
#include "lsp/server.h"

namespace qvfm_tool::lsp {

// What one side writes the other reads; a read waits until bytes come or
// the pipe is closed (then it reads the end).
class TestPipe : public std::streambuf {
 public:
  void Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    arrived_.notify_all();
  }

 protected:
  int_type underflow() override {
    std::unique_lock<std::mutex> lock(mutex_);
    arrived_.wait(lock, [&] { return !written_.empty() || closed_; });
    if (written_.empty()) return traits_type::eof();
    reading_.swap(written_);
    written_.clear();
    setg(reading_.data(), reading_.data(), reading_.data() + reading_.size());
    return traits_type::to_int_type(reading_.front());
  }

  std::streamsize xsputn(const char* bytes, std::streamsize count) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    written_.append(bytes, static_cast<std::size_t>(count));
    arrived_.notify_all();
    return count;
  }

  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
    const char byte = traits_type::to_char_type(c);
    xsputn(&byte, 1);
    return c;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string written_;  // guarded by mutex_
  std::string reading_;  // the reader's alone
  bool closed_ = false;
};

class TestClient {
 public:
  // With `holdScan`, the server's workspace scan waits after each file
  // until ReleaseScan.
  explicit TestClient(bool holdScan) {
    if (holdScan) server_.HoldScan();
    thread_ = std::thread([this] {
      exitCode_ = server_.Run(serverIn_, serverOut_);
      toClient_.Close();
    });
  }
  ~TestClient() { Finish(); }

  void Send(const nlohmann::json& message) {
    WriteFrame(clientOut_, message.dump());
    clientOut_.flush();
  }

  // Bytes as they are: framed messages, in one write.
  void SendRaw(const std::string& bytes) {
    clientOut_ << bytes;
    clientOut_.flush();
  }

  // Reads until a message `wanted` takes, and returns it; null when the
  // server ends first. Every message read is kept in `received`.
  nlohmann::json Await(
      const std::function<bool(const nlohmann::json&)>& wanted) {
    while (true) {
      const Frame frame = ReadFrame(clientIn_);
      if (frame.kind != Frame::Kind::kBody) return nullptr;
      received.push_back(nlohmann::json::parse(frame.body));
      if (wanted(received.back())) return received.back();
    }
  }

  // The response to request `id`, read already or awaited.
  nlohmann::json AwaitResponse(int id) {
    const auto isResponse = [id](const nlohmann::json& message) {
      return !message.contains("method") && message.contains("id") &&
             message["id"] == id;
    };
    for (const nlohmann::json& message : received) {
      if (isResponse(message)) return message;
    }
    return Await(isResponse);
  }

  void ReleaseScan() { server_.ReleaseScan(); }

  // Ends the input and waits for the server to return: its exit code.
  int Finish() {
    toServer_.Close();
    if (thread_.joinable()) thread_.join();
    return exitCode_;
  }

  std::vector<nlohmann::json> received;

 private:
  TestPipe toServer_;
  TestPipe toClient_;
  std::istream serverIn_{&toServer_};
  std::ostream clientOut_{&toServer_};
  std::ostream serverOut_{&toClient_};
  std::istream clientIn_{&toClient_};
  Server server_;
  int exitCode_ = -1;
  std::thread thread_;
};

}  // namespace qvfm_tool::lsp

#endif  // QVFM_TOOLS_LSP_TEST_CLIENT_H_
