#pragma once
// A real online server for a test: scripts/online-server on free loopback
// ports with its own data folder, stopped by prosody's PID when the object
// goes. Tests that each make one run in parallel without meeting.
#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace test {

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeLoopbackPort();

class OnlineServer {
 public:
  OnlineServer();   // picks ports and starts; check ready()
  // The same with settings of the script, each "NAME=value" in its
  // environment (VOXA_SERVER_RATE_KB=8, say): a server with other limits.
  explicit OnlineServer(std::vector<std::string> settings);
  ~OnlineServer();  // stops
  OnlineServer(const OnlineServer&) = delete;
  OnlineServer& operator=(const OnlineServer&) = delete;

  bool ready() const { return pid_ > 0; }
  // Starts again on the same ports and data (after stop or kill).
  bool start();
  // SIGTERM to prosody, and waits for the script.
  void stop();
  // SIGKILL to prosody, as a crash would.
  void kill();

  // Makes an account from the server's side (prosodyctl), as the server's
  // operator does: the in-band registration rules do not apply to it.
  bool registerAccount(const std::string& node, const std::string& password);

  pid_t pid() const { return pid_; }
  int port() const { return port_; }
  int httpPort() const { return httpPort_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string httpAddress() const { return "127.0.0.1:" + std::to_string(httpPort_); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // What the script printed (for a failure message).
  std::string output() const;

 private:
  void signalAndWait(int signal);

  std::vector<std::string> settings_;
  TempDir dir_{"voxa-online"};
  std::filesystem::path dataDir_;
  int port_ = 0, httpPort_ = 0;
  pid_t pid_ = 0;        // prosody
  pid_t scriptPid_ = 0;  // scripts/online-server
};

}  // namespace test
