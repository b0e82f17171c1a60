// The TLS path: a server off loopback, on one end of a veth pair inside a
// network namespace of its own, with the self-signed certificate the server
// script makes. Needs root (network namespaces); skipped where they cannot
// be made. Nothing leaves the machine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "services/online/client.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

#ifndef VOXA_SOURCE_DIR
#error "VOXA_SOURCE_DIR names the source tree"
#endif

namespace test {
namespace {

using Clock = std::chrono::steady_clock;

// A namespace with one veth pair: the host end 10.231.N.1, the namespace's
// end 10.231.N.2, and the server on it.
class TlsServer {
 public:
  TlsServer() {
    ::chmod(dir_.path().c_str(), 0755);
    const int n = static_cast<int>(::getpid() % 250) + 1;
    hostAddress_ = "10.231." + std::to_string(n) + ".1";
    address_ = "10.231." + std::to_string(n) + ".2";
    const std::string id = std::to_string(::getpid());
    ns_ = "voxatls" + id;
    hostEnd_ = "vxh" + id;
    nsEnd_ = "vxn" + id;
    if (!ip({"netns", "add", ns_})) return;
    madeNs_ = true;
    if (!ip({"link", "add", hostEnd_, "type", "veth", "peer", "name", nsEnd_}) ||
        !ip({"link", "set", nsEnd_, "netns", ns_}) || !ip({"addr", "add", hostAddress_ + "/30", "dev", hostEnd_}) ||
        !ip({"link", "set", hostEnd_, "up"}) ||
        !ip({"netns", "exec", ns_, "ip", "addr", "add", address_ + "/30", "dev", nsEnd_}) ||
        !ip({"netns", "exec", ns_, "ip", "link", "set", nsEnd_, "up"}) ||
        !ip({"netns", "exec", ns_, "ip", "link", "set", "lo", "up"}))
      return;
    const auto out = dir_ / "server.out";
    scriptPid_ = startProgram({"/usr/sbin/ip", "netns", "exec", ns_, std::string(VOXA_SOURCE_DIR) + "/scripts/online-server",
                               "--listen", address_, "--data", (dir_ / "server").string()},
                              {}, out);
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && scriptPid_ > 0) {
      std::ifstream in(out);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      if (const auto at = text.find("ready pid="); at != std::string::npos) {
        pid_ = std::stoi(text.substr(at + 10));
        return;
      }
      ::usleep(20000);
    }
  }
  ~TlsServer() {
    if (pid_ > 0) ::kill(pid_, SIGTERM);
    if (scriptPid_ > 0) waitProgram(scriptPid_);
    if (madeNs_) ip({"netns", "del", ns_});  // takes the veth pair with it
  }
  bool namespaces() const { return madeNs_; }
  bool ready() const { return pid_ > 0; }
  std::string server() const { return address_ + ":5222"; }
  std::filesystem::path certificate() const { return dir_ / "server" / "certs" / "localhost.crt"; }
  std::string output() const {
    std::ifstream in(dir_ / "server.out");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  bool ip(std::vector<std::string> args) {
    args.insert(args.begin(), "/usr/sbin/ip");
    return runProgram(args, {}, dir_ / "ip.out") == 0;
  }
  TempDir dir_{"voxa-tls"};
  std::string ns_, hostEnd_, nsEnd_, hostAddress_, address_;
  bool madeNs_ = false;
  int scriptPid_ = 0, pid_ = 0;
};

// Steps until signed in or `limit` passes; the longest single step in ms.
double signIn(services::online::Client& client, std::chrono::seconds limit) {
  client.signIn();
  double longest = 0;
  const auto deadline = Clock::now() + limit;
  while (!client.signedIn() && Clock::now() < deadline) {
    const auto start = Clock::now();
    client.step();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    ::usleep(1000);
  }
  return longest;
}

TEST(OnlineTls, AClientThatTrustsTheServersCertificateRegistersAndSignsInOverTls) {
  if (::geteuid() != 0 || ::access("/usr/sbin/ip", X_OK) != 0) GTEST_SKIP() << "needs root and ip(8)";
  TlsServer server;
  if (!server.namespaces()) GTEST_SKIP() << "no network namespaces here";
  ASSERT_TRUE(server.ready()) << server.output();

  TempDir home("voxa-tls-player");
  services::online::Client trusting({.server = server.server(), .accountFile = home / "account.json",
                                     .trustedCertificate = server.certificate().string(), .nickname = "Alice"});
  const double longestStep = signIn(trusting, std::chrono::seconds(15));
  ASSERT_TRUE(trusting.signedIn());
  // The handshake blocks inside one step: what a frame then costs.
  std::cout << "longest step while signing in over TLS: " << longestStep << " ms\n";
  RecordProperty("longest_step_ms", std::to_string(longestStep));

  // Without the certificate the server is not trusted, and no plain
  // connection is tried instead.
  TempDir other("voxa-tls-other");
  services::online::Client doubting({.server = server.server(), .accountFile = other / "account.json", .nickname = "Bob"});
  signIn(doubting, std::chrono::seconds(3));
  EXPECT_FALSE(doubting.signedIn());
  EXPECT_FALSE(std::filesystem::exists(other / "account.json"));
}

}  // namespace
}  // namespace test
