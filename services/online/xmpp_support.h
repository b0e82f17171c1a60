#pragma once
// Small pieces of libstrophe use shared by the online layer's connections
// (the games service's client and the lobby's transport).
#include <string>

#include <strophe.h>

namespace services::online {

// xmpp_initialize once per process, with SIGPIPE ignored: a write to a
// connection the server has just dropped must fail with EPIPE, which the
// library reports as a disconnect, rather than end the whole game.
void initialiseXmppLibrary();

// Lower-case hex of `bytes` random bytes from the kernel's generator.
std::string randomHex(std::size_t bytes);

bool hasChild(xmpp_stanza_t* s, const char* name, const char* ns);
// An iq of type "result".
bool isResult(xmpp_stanza_t* reply);
// The first child element's name inside <error/>, e.g. "conflict"; "no
// answer" for a null reply.
std::string errorCondition(xmpp_stanza_t* reply);

// Whether a line of the library's log says that the server refused the
// password. libstrophe 0.12 reports a refused login as a plain disconnect;
// only its log tells: "... auth failed" at debug level, then "Cannot
// authenticate with known methods" as an error. Stanza lines (which carry
// peers' words) never count.
bool saysLoginRefused(const char* msg);

// libstrophe's socket-option callback: hands each socket it makes to the
// step watchdog in force (step_watchdog.h).
int watchLibrarySocket(xmpp_conn_t* conn, void* sock);

}  // namespace services::online
