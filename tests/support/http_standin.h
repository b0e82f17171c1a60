#pragma once
// A tiny HTTP server on a free loopback port, on its own thread, for tests of
// web requests: it answers every request as its mode says, and counts them.
#include <atomic>
#include <string>
#include <thread>

namespace test {

class HttpStandIn {
 public:
  enum class Mode { Good, Status500, BadBody, Silent };
  explicit HttpStandIn(Mode mode = Mode::Good);
  ~HttpStandIn();
  HttpStandIn(const HttpStandIn&) = delete;
  HttpStandIn& operator=(const HttpStandIn&) = delete;

  void setMode(Mode mode) { mode_ = mode; }
  int requests() const { return requests_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  // The body a Good answer carries: ten rolls, one a line.
  static constexpr const char* kGoodBody = "3\n1\n4\n1\n5\n2\n6\n5\n3\n5\n";
  // The request line of the last request ("GET /path?query HTTP/1.1").
  std::string lastRequestLine() const;

 private:
  void serve();
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<Mode> mode_;
  std::atomic<int> requests_{0};
  std::atomic<bool> stop_{false};
  mutable std::atomic<std::string*> lastLine_{nullptr};
  std::thread thread_;
};

}  // namespace test
