/*
 * Runs a small HTTP server for tests. The constructor opens a loopback listener and starts the
 * thread that runs serve(), which takes one connection at a time, reads its header, records it and
 * answers by the current mode. The test thread and the server thread share the mode, the counter
 * and the stop flag as atomics, and the last request line as a pointer guarded by a mutex. The
 * destructor stops the thread before it frees what serve() uses.
 */
#include "tests/support/http_standin.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace test {
namespace {
std::mutex lastLineMutex;
}

HttpStandIn::HttpStandIn(Mode mode) : mode_(mode) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  // The port stays 0 here, so bind lets the system pick a free one, and getsockname then reads
  // back which it was.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  ::listen(listenFd_, 16);
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  // Started last, because serve() polls listenFd_ from its first moment on.
  thread_ = std::thread([this] { serve(); });
}

HttpStandIn::~HttpStandIn() {
  // serve() looks at the flag between connections. An idle server notices within about 20 ms; one
  // waiting for the rest of a request can take up to a second longer.
  stop_ = true;
  thread_.join();
  ::close(listenFd_);
  delete lastLine_.load();
}

std::string HttpStandIn::lastRequestLine() const {
  // Held while the string is copied: serve() deletes the old string when it stores a new one.
  std::lock_guard lock(lastLineMutex);
  const std::string* line = lastLine_.load();
  return line ? *line : std::string();
}

void HttpStandIn::serve() {
  std::vector<int> silent;  // connections held open without an answer
  while (!stop_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 20) <= 0) continue;
    const int fd = ::accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos) {
      pollfd r{fd, POLLIN, 0};
      if (::poll(&r, 1, 1000) <= 0) break;
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<size_t>(n));
    }
    // Counted before the reply goes out, so a client that has its answer already finds the request
    // in the count. A request cut off before its blank line counts too.
    ++requests_;
    {
      std::lock_guard lock(lastLineMutex);
      // With "GET /a HTTP/1.1\r\nHost: x\r\n\r\n" this stores "GET /a HTTP/1.1"; without any line
      // end, substr keeps all that was read.
      delete lastLine_.exchange(new std::string(request.substr(0, request.find("\r\n"))));
    }
    std::string status = "200 OK", body = kGoodBody;
    switch (mode_.load()) {
      case Mode::Good: break;
      // The body is the same as a good one, so only the status tells the client that the answer
      // failed.
      case Mode::Status500: status = "500 Internal Server Error"; body = "3\n1\n4\n1\n5\n2\n6\n5\n3\n5\n"; break;
      case Mode::BadBody: body = "abc"; break;
      // The continue goes on with the outer loop, past the write and the close, so the client
      // stays connected without an answer until serve() ends.
      case Mode::Silent: silent.push_back(fd); continue;
    }
    const std::string reply = "HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    [[maybe_unused]] ssize_t written = ::write(fd, reply.data(), reply.size());
    ::close(fd);
  }
  for (int fd : silent) ::close(fd);
}

}  // namespace test
