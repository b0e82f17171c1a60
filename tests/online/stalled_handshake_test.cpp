// A server that agrees to TLS and then goes silent must not freeze the game:
// the step that runs the handshake is cut at the client's step limit, and
// the sign-in fails and is retried like any other failure.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "services/online/client.h"
#include "tests/support/temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;
using services::online::ClientEvent;

// Listens on loopback, opens an XMPP stream that offers TLS and in-band
// registration, answers <starttls/> with <proceed/>, and then says nothing
// more until it is destroyed.
class SilentTlsServer {
 public:
  SilentTlsServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener_, 4) != 0) return;
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { serve(); });
  }
  ~SilentTlsServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  int port() const { return port_; }
  bool proceeded() const { return proceeded_; }

 private:
  // Waits for `text` in what the client sends; false once stopped or closed.
  bool readUntil(int fd, std::string& seen, const std::string& text) {
    while (!stop_ && seen.find(text) == std::string::npos) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      char buffer[4096];
      const auto n = ::read(fd, buffer, sizeof buffer);
      if (n <= 0) return false;
      seen.append(buffer, static_cast<std::size_t>(n));
    }
    return !stop_;
  }
  void send(int fd, const std::string& text) { (void)!::write(fd, text.data(), text.size()); }

  void serve() {
    while (!stop_) {
      pollfd p{listener_, POLLIN, 0};
      if (::poll(&p, 1, 50) <= 0) continue;
      const int fd = ::accept(listener_, nullptr, nullptr);
      if (fd < 0) continue;
      std::string seen;
      if (readUntil(fd, seen, "<stream:stream")) {
        send(fd,
             "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
             "xmlns:stream='http://etherx.jabber.org/streams' id='s1' from='localhost' version='1.0'>"
             "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'><required/></starttls>"
             "<register xmlns='http://jabber.org/features/iq-register'/></stream:features>");
        if (readUntil(fd, seen, "starttls")) {
          send(fd, "<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
          proceeded_ = true;
          // Silent from here on: the client's hello is read and never
          // answered, for 3 s (a client without a limit blocks that long).
          const auto silentUntil = Clock::now() + std::chrono::seconds(3);
          while (!stop_ && Clock::now() < silentUntil) {
            pollfd q{fd, POLLIN, 0};
            if (::poll(&q, 1, 50) <= 0) continue;
            char buffer[4096];
            if (::read(fd, buffer, sizeof buffer) <= 0) break;
          }
        }
      }
      ::close(fd);
    }
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> proceeded_{false};
  std::thread thread_;
};

TEST(OnlineStalledHandshake, AStepIsCutAtItsLimitAndTheSignInFails) {
  SilentTlsServer server;
  ASSERT_GT(server.port(), 0);
  test::TempDir dir;
  services::online::Client client({.server = "127.0.0.1:" + std::to_string(server.port()),
                                   .accountFile = dir.path() / "account.json",
                                   .requireTls = true,
                                   .stepLimit = std::chrono::milliseconds(300)});
  client.signIn();

  bool failed = false;
  auto longestStep = Clock::duration::zero();
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (!failed && Clock::now() < end) {
    const auto before = Clock::now();
    for (const auto& event : client.step()) {
      if (event.kind == ClientEvent::Kind::SignInFailed) failed = true;
    }
    longestStep = std::max(longestStep, Clock::now() - before);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(server.proceeded());
  EXPECT_TRUE(failed);
  EXPECT_FALSE(client.signedIn());
  // The limit is 300 ms; the cut and the library's clean-up take a little more.
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longestStep).count(), 1500);
}

}  // namespace
