#pragma once
// One HTTP(S) GET at a time through libcurl's multi interface, stepped once a
// frame from the game thread: step() makes one non-blocking pass and, when
// the request has finished, gives its reply. Nothing here blocks.
//
// Plain http is taken only for loopback hosts; any other host must be https
// (checked against the system's authorities). No redirects are followed, and
// a body larger than kMaxBody is a failure.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace services::web {

struct HttpReply {
  bool networkError = false;  // no reply at all: refused, timed out, too big...
  long status = 0;            // the HTTP status when a reply came
  std::string body;
  std::string error;          // why, for a log line
};

inline constexpr std::size_t kMaxBody = 64 * 1024;

class HttpGet {
 public:
  HttpGet();
  ~HttpGet();
  HttpGet(const HttpGet&) = delete;
  HttpGet& operator=(const HttpGet&) = delete;

  // Starts a request, dropping one still running. A URL that is not http(s),
  // or plain http to another host than loopback, fails at the next step.
  void start(const std::string& url, std::chrono::milliseconds timeout);
  // One non-blocking pass; the reply once the request has finished.
  std::optional<HttpReply> step();
  bool busy() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "http://" for a loopback host, else "https://", then host (with its port).
std::string schemeFor(const std::string& hostAndPort);

}  // namespace services::web
