#pragma once
// A hostile XMPP client for tests against a real server: it signs in to an
// account the test made (or registers one in-band) and sends whatever XML
// it is given, then reports the server's answers by stanza id.
#include <strophe.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "tests/support/online_server.h"

namespace test {

struct Answer {
  std::string name, type, condition;  // condition: the error's first child, if any
  std::string text;                   // the whole stanza
};

class RawClient {
 public:
  explicit RawClient(const OnlineServer& server);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  // Signs in to node@localhost; false on a refusal or after 10 s.
  bool signIn(const std::string& node, const std::string& password);
  // Registers node@localhost in-band on a stream of its own: "" when the
  // server took it, else its error condition ("no answer" after 10 s).
  std::string registerInBand(const std::string& node, const std::string& password);

  void send(const std::string& xml);
  // The answer to the stanza sent with this id; an empty name when none
  // came within the limit.
  Answer answerTo(const std::string& id, std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Sends the stanza (which carries id='ID') and waits for its answer.
  Answer ask(const std::string& id, const std::string& xml) {
    send(xml);
    return answerTo(id);
  }
  // Joins a room under ROOM/NICK (or changes nickname to it when already
  // in): the room's own presence back, or its error; `extra` goes inside the
  // presence (a <nick/>, say).
  Answer enter(const std::string& occupant, const std::string& extra = "");
  // Steps the connection for a while.
  void pumpFor(std::chrono::milliseconds time);
  bool connected() const { return connected_; }
  const std::string& jid() const { return jid_; }

 private:
  static void onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int error, xmpp_stream_error_t* stream,
                           void* self);
  static int onStanza(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static int onFeatures(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  bool stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
  void freshConnection();

  std::string address_;
  int port_ = 0;
  xmpp_ctx_t* ctx_ = nullptr;
  xmpp_conn_t* conn_ = nullptr;
  bool connected_ = false, ended_ = false, registering_ = false;
  std::string jid_, registration_;  // registration_: the register iq to send once features come
  std::map<std::string, Answer> answers_;    // by id
  std::map<std::string, Answer> presences_;  // by sender
  int enters_ = 0;
};

}  // namespace test
