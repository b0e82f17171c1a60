/*
 * Helpers around libstrophe: process-wide setup, random hex, tests on replies and log lines, and
 * the hook that reports new sockets to the watchdog. The reply and log readers take null, so a
 * missing answer can be passed straight in.
 */
#include "services/online/xmpp_support.h"

#include <csignal>
#include <cstring>
#include <mutex>
#include <random>

#include "services/online/step_watchdog.h"

namespace services::online {

void initialiseXmppLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::signal(SIGPIPE, SIG_IGN);
    xmpp_initialize();
  });
}

std::string randomHex(std::size_t bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;  // the kernel's generator on Linux
  std::string out;
  for (std::size_t i = 0; i < bytes; ++i) {
    // Only the low eight bits of each draw are kept, so every byte gives two digits: 0x3F becomes
    // "3f".
    const unsigned v = device() & 0xFF;
    out += kDigits[v >> 4];
    out += kDigits[v & 0xF];
  }
  return out;
}

bool hasChild(xmpp_stanza_t* s, const char* name, const char* ns) {
  return s && xmpp_stanza_get_child_by_name_and_ns(s, name, ns) != nullptr;
}

bool isResult(xmpp_stanza_t* reply) {
  const char* type = reply ? xmpp_stanza_get_type(reply) : nullptr;
  return type && std::strcmp(type, "result") == 0;
}

std::string errorCondition(xmpp_stanza_t* reply) {
  xmpp_stanza_t* error = reply ? xmpp_stanza_get_child_by_name(reply, "error") : nullptr;
  for (xmpp_stanza_t* c = error ? xmpp_stanza_get_children(error) : nullptr; c; c = xmpp_stanza_get_next(c)) {
    const char* name = xmpp_stanza_get_name(c);
    // A text child only explains the error, so it is skipped wherever it stands; with no other
    // named child the result is plain "error".
    if (name && std::strcmp(name, "text") != 0) return name;
  }
  return reply ? "error" : "no answer";
}

bool saysLoginRefused(const char* msg) {
  if (!msg || std::strncmp(msg, "RECV:", 5) == 0 || std::strncmp(msg, "SENT:", 5) == 0) return false;
  return std::strstr(msg, "auth failed") || std::strstr(msg, "Cannot authenticate");
}

int watchLibrarySocket(xmpp_conn_t*, void* sock) {
  if (sock) StepWatchdog::socketMade(*static_cast<int*>(sock));
  return 0;
}

}  // namespace services::online
