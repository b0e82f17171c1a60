#include "tests/support/online_server.h"

#include "tests/support/run_program.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#ifndef VOXA_SOURCE_DIR
#error "VOXA_SOURCE_DIR names the source tree"
#endif

namespace test {

int freeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  ::close(fd);
  return port;
}

OnlineServer::OnlineServer() : OnlineServer(std::vector<std::string>{}) {}

OnlineServer::OnlineServer(std::vector<std::string> settings) : settings_(std::move(settings)) {
  // The server runs as the prosody user, which must reach its folder.
  ::chmod(dir_.path().c_str(), 0755);
  dataDir_ = dir_ / "server";
  // A port that was free a moment ago may be taken by a test starting its
  // own server at the same time: the script then stops at once, and the
  // server starts afresh on other ports.
  for (int attempt = 0; attempt < 5 && pid_ <= 0; ++attempt) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
    port_ = freeLoopbackPort();
    do httpPort_ = freeLoopbackPort(); while (httpPort_ == port_);
    start();
  }
}

OnlineServer::~OnlineServer() {
  stop();
  // VOXA_KEEP_SERVER_LOG=FILE keeps the last server's log, to look into a failure.
  if (const char* keep = std::getenv("VOXA_KEEP_SERVER_LOG")) {
    std::error_code ec;
    std::filesystem::copy_file(dataDir_ / "prosody.log", keep, std::filesystem::copy_options::overwrite_existing, ec);
  }
}

std::string OnlineServer::output() const {
  std::ifstream in(dir_ / "script.out");
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

bool OnlineServer::start() {
  if (pid_ > 0) return true;
  const std::string script = std::string(VOXA_SOURCE_DIR) + "/scripts/online-server";
  const std::string out = (dir_ / "script.out").string();
  scriptPid_ = startProgram({script, "--port", std::to_string(port_), "--http-port", std::to_string(httpPort_),
                             "--data", dataDir_.string()},
                            settings_, out);
  if (scriptPid_ <= 0) {
    scriptPid_ = 0;
    return false;
  }
  // The script prints "online-server: ready pid=N" after a real login.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);  // a loaded machine is slow
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = output();
    const auto at = text.find("ready pid=");
    if (at != std::string::npos) {
      pid_ = std::stoi(text.substr(at + 10));
      return true;
    }
    int status = 0;
    if (::waitpid(scriptPid_, &status, WNOHANG) == scriptPid_) {
      scriptPid_ = 0;
      return false;
    }
    ::poll(nullptr, 0, 10);
  }
  signalAndWait(SIGTERM);
  return false;
}

void OnlineServer::signalAndWait(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
  else if (scriptPid_ > 0) ::kill(scriptPid_, SIGTERM);
  if (scriptPid_ > 0) {
    // prosody 0.12 can fail inside its own shutdown and keep running: after
    // 5 s a stop becomes a kill.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (::waitpid(scriptPid_, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        if (pid_ > 0) ::kill(pid_, SIGKILL);
        ::waitpid(scriptPid_, &status, 0);
        break;
      }
      ::poll(nullptr, 0, 10);
    }
  }
  pid_ = 0;
  scriptPid_ = 0;
}

bool OnlineServer::registerAccount(const std::string& node, const std::string& password) {
  std::vector<std::string> args;
  // The data folder belongs to the user the server runs as.
  if (::geteuid() == 0) args = {"/usr/bin/setpriv", "--reuid=prosody", "--regid=prosody", "--init-groups", "--"};
  for (const std::string& a : {std::string("/usr/bin/prosodyctl"), std::string("--config"),
                               (dataDir_ / "prosody.cfg.lua").string(), std::string("register"), node,
                               std::string("localhost"), password})
    args.push_back(a);
  return runProgram(args, {}, dir_ / "prosodyctl.out") == 0;
}

void OnlineServer::stop() { signalAndWait(SIGTERM); }
void OnlineServer::kill() { signalAndWait(SIGKILL); }

}  // namespace test
