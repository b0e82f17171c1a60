/*
 * Speaks XMPP through libstrophe for the lobby: it can register an account, logs in, joins one
 * room, tracks who is in it and exchanges private chat. Public calls send stanzas or start a
 * connection, and library callbacks, run from step(), turn replies into events queued in events_.
 * step() hands that queue to the caller. A connection's end is only flagged by the callback;
 * step() then decides whether it means a login after registration, a failure or a plain
 * disconnect. Registration and login each use their own connection object, and callbacks compare
 * theirs with conn_ to ignore a released one.
 */
#include "services/cloud/lobby_transport.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/core/log.h"
#include "services/online/debug_log.h"
#include "services/online/jid.h"
#include "services/online/step_watchdog.h"
#include "services/online/xmpp_support.h"

namespace services::cloud {

using online::bareJid;
using online::errorCondition;
using online::hasChild;
using online::isResult;
using online::localOf;
using online::xmlEscape;

namespace {

constexpr const char* kNsRegister = "jabber:iq:register";
constexpr const char* kNsTls = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr const char* kNsMuc = "http://jabber.org/protocol/muc";
constexpr const char* kNsMucUser = "http://jabber.org/protocol/muc#user";
constexpr const char* kNsMucOwner = "http://jabber.org/protocol/muc#owner";
constexpr const char* kNsPing = "urn:xmpp:ping";

void logLine(const std::string& line) { engine::print("LOBBY XMPP " + line); }

// A null stanza, a missing attribute and an empty one all come back as "", so callers can chain
// lookups without checking each step.
std::string attr(xmpp_stanza_t* s, const char* name) {
  const char* v = s ? xmpp_stanza_get_attribute(s, name) : nullptr;
  return v ? std::string(v) : std::string();
}

// Looks through the direct children of a room's <x> element for <status code='...'/>; a null x
// gives false.
bool hasStatus(xmpp_stanza_t* x, const char* code) {
  for (xmpp_stanza_t* c = x ? xmpp_stanza_get_children(x) : nullptr; c; c = xmpp_stanza_get_next(c)) {
    const char* name = xmpp_stanza_get_name(c);
    if (name && std::strcmp(name, "status") == 0 && attr(c, "code") == code) return true;
  }
  return false;
}

// The library allocates the text it returns, so it is copied and then released through the context
// that made it. No body gives an empty string.
std::string bodyOf(xmpp_stanza_t* s) {
  xmpp_stanza_t* body = xmpp_stanza_get_child_by_name(s, "body");
  char* text = body ? xmpp_stanza_get_text(body) : nullptr;
  if (!text) return {};
  std::string out(text);
  xmpp_free(xmpp_stanza_get_context(body), text);
  return out;
}

// libstrophe takes plain function pointers, so the handlers are static and get this object back
// through their last argument. A handler returns 1 to stay registered and 0 to be removed.
class XmppLobbyTransport final : public LobbyTransport {
 public:
  // The step limit is read from config_, not from the parameter, which has been moved from by
  // then; config_ must therefore stay declared before watchdog_.
  explicit XmppLobbyTransport(TransportConfig config) : config_(std::move(config)), watchdog_(config_.stepLimit) {
    online::ServerAddress address;
    if (online::parseServerAddress(config_.server, address)) {
      host_ = address.host;
      port_ = address.port;
    } else {
      logLine("CONFIG: the server address is not host:port; using 127.0.0.1:5222");
      // port_ keeps its initial 5222 here.
      host_ = "127.0.0.1";
    }
    // True only for a loopback host without requireTls. It selects a plain connection in
    // freshConnection and lets onFeatures register without TLS; any other setup needs TLS for
    // both.
    loopback_ = online::isLoopbackHost(host_) && !config_.requireTls;
    room_ = lobbyRoomOf(config_.domain);
    online::initialiseXmppLibrary();
    // The context keeps a pointer to logger_, and the logger one to this object, so both must stay
    // at the same address until xmpp_ctx_free.
    logger_.handler = &XmppLobbyTransport::onLibraryLog;
    logger_.userdata = this;
    ctx_ = xmpp_ctx_new(nullptr, &logger_);
    resource_ = "lobby-" + online::randomHex(4);
  }

  ~XmppLobbyTransport() override {
    // The connection belongs to the context, so it is released first.
    dropConnection();
    if (ctx_) xmpp_ctx_free(ctx_);
  }

  void connect(const Credentials& credentials) override {
    dropConnection();  // whatever was up or under way: the caller moves on
    credentials_ = credentials;
    if (credentials.registerFirst) {
      startRegistration();
    } else {
      startLogin();
    }
  }

  void disconnect() override {
    if (!conn_) return;
    // Read by afterDisconnect, where it marks the event as requested and also stops a finished
    // registration from going on to a login.
    requested_ = true;
    if (connected_) {
      xmpp_disconnect(conn_);  // DISCONNECT follows in a step
    } else {
      // Nothing is up that could be closed in an orderly way, so the attempt is dropped and the
      // event queued at once. dropConnection clears requested_, hence the literal true in the
      // event.
      dropConnection();
      emit({.kind = TransportEvent::Kind::Disconnected, .requested = true});
    }
  }

  // Not the same as connected_, which is already true while a registration is running; only a
  // completed login counts here.
  bool connected() const override { return phase_ == Phase::Online; }

  void subscribeLobby() override {
    if (!connected()) return;
    // The room sends the presence of its occupants again on a join, so the map is rebuilt from
    // nothing. joining_ makes sure that one join gives one LobbyJoined, however many presences
    // follow.
    occupants_.clear();
    joining_ = true;
    inLobby_ = false;
    sendXml("<presence to='" + xmlEscape(room_ + "/" + credentials_.account) + "'><x xmlns='" + kNsMuc +
            "'><history maxstanzas='0'/></x></presence>");
  }

  void requestOnlineUsers() override {
    if (!connected() || !inLobby_) return;
    // The list is what the room holds once the server has answered: a
    // round trip to the room, so a dead connection gives no answer.
    const std::string id = nextId();
    // Several requests may be waiting at once; onIq matches each reply by id and answers each with
    // its own event.
    pendingUsers_.push_back(id);
    sendXml("<iq type='get' id='" + id + "' to='" + xmlEscape(room_) + "'><ping xmlns='" + kNsPing + "'/></iq>");
  }

  void sendPrivate(const std::string& account, const std::string& text) override {
    if (!connected()) return;
    sendXml("<message type='chat' to='" + xmlEscape(account + "@" + config_.domain) + "' id='" + nextId() +
            "'><body>" + xmlEscape(text) + "</body></message>");
    // Queued as soon as the stanza is handed to the library. It reports the sending, not that the
    // recipient received it.
    emit({.kind = TransportEvent::Kind::SendDone, .ok = true});
  }

  void deleteRoom(const std::string& roomId) override {
    if (!connected() || roomId.empty()) return;
    // bareJid cuts a nickname off, so the request goes to the room and not to an occupant. The
    // reply's id is not in pendingUsers_, so onIq lets it pass without an event.
    sendXml("<iq type='set' id='" + nextId() + "' to='" + xmlEscape(bareJid(roomId)) + "'><query xmlns='" +
            kNsMucOwner + "'><destroy/></query></iq>");
  }

  std::vector<TransportEvent> step() override {
    {
      online::StepWatchdog::Guard guard(watchdog_);
      watchdog_.arm();
      // With a timeout of 0 this does not wait for the socket to become ready. The handlers run
      // inside this call.
      xmpp_run_once(ctx_, 0);
      watchdog_.disarm();
    }
    // Runs after the library has returned, because it releases the connection. It comes before the
    // swap so that the event it queues leaves with this same step.
    if (disconnected_) afterDisconnect();
    std::vector<TransportEvent> out;
    out.swap(events_);
    return out;
  }

 private:
  // A new account goes Idle, Registering, Idle, LoggingIn, Online; the Idle between is
  // dropConnection clearing the registration's connection. An existing account starts at
  // LoggingIn.
  enum class Phase { Idle, Registering, LoggingIn, Online };

  static void onLibraryLog(void* self, xmpp_log_level_t level, const char* area, const char* msg) {
    online::writeDebugLine(area, msg);
    if (!msg) return;
    auto* t = static_cast<XmppLobbyTransport*>(self);
    // A refused login is recognised from the library's log text. The flag is only kept here;
    // afterDisconnect uses it to tell a refusal from a server that could not be reached.
    if (t->phase_ == Phase::LoggingIn && online::saysLoginRefused(msg)) t->authRefused_ = true;
    // Debug and info lines carry raw stanzas (passwords among them): only
    // warnings and errors reach the console.
    if (level < XMPP_LEVEL_WARN) return;
    logLine(std::string("LIBRARY: ") + msg);
  }

  void emit(TransportEvent event) { events_.push_back(std::move(event)); }
  // Gives l1, l2 and so on. The counter is not reset between connections, so a new request does
  // not reuse the id of an earlier one.
  std::string nextId() { return "l" + std::to_string(nextId_++); }
  void sendXml(const std::string& xml) {
    // The XML is passed as an argument and not as the format, since a chat text may itself contain
    // a percent sign.
    if (conn_) xmpp_send_raw_string(conn_, "%s", xml.c_str());
  }

  // Releases the connection object; its handlers can no longer reach us
  // (a release of a live connection reports DISCONNECT for an object that
  // is no longer conn_, which onConnection ignores).
  void dropConnection() {
    xmpp_conn_t* old = conn_;
    conn_ = nullptr;
    if (old) xmpp_conn_release(old);
    // Resets what belongs to one attempt. reason_, problem_ and authRefused_ are left alone: the
    // start methods reset the last two, and onConnection overwrites reason_.
    phase_ = Phase::Idle;
    connected_ = registered_ = requested_ = disconnected_ = false;
    taken_ = registrationRefused_ = false;
    inLobby_ = joining_ = false;
    occupants_.clear();
    pendingUsers_.clear();
  }

  // A raw (registration) stream leaves its object acting raw on its next
  // connect, so every attempt gets a fresh one.
  void freshConnection() {
    dropConnection();
    conn_ = xmpp_conn_new(ctx_);
    xmpp_conn_set_sockopt_callback(conn_, &online::watchLibrarySocket);
    // Flags can be set only while the connection is down: here.
    if (loopback_) {
      xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_DISABLE_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    } else {
      // With mandatory TLS the library gives up on a server without it instead of logging in over
      // a plain stream.
      xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
      if (!config_.trustedCertificate.empty()) xmpp_conn_set_cafile(conn_, config_.trustedCertificate.c_str());
    }
  }

  void startRegistration() {
    freshConnection();
    phase_ = Phase::Registering;
    problem_.clear();
    // Only the domain is given: the stream is opened to the server with no account, as the account
    // does not exist yet.
    xmpp_conn_set_jid(conn_, config_.domain.c_str());
    online::StepWatchdog::Guard guard(watchdog_);
    // A failure here means that no connection was started and no callback will report it, so the
    // cleanup and the event are done on the spot.
    if (xmpp_connect_raw(conn_, host_.c_str(), port_, &XmppLobbyTransport::onConnection, this) != XMPP_EOK) {
      dropConnection();
      emit({.kind = TransportEvent::Kind::ConnectFailed, .text = "could not reach the server"});
    }
  }

  void startLogin() {
    freshConnection();
    phase_ = Phase::LoggingIn;
    authRefused_ = false;
    problem_.clear();
    // For example u44616e61@localhost/lobby-..., where the resource is chosen once per transport
    // and used again for later logins.
    const std::string full = credentials_.account + "@" + config_.domain + "/" + resource_;
    xmpp_conn_set_jid(conn_, full.c_str());
    xmpp_conn_set_pass(conn_, credentials_.password.c_str());
    online::StepWatchdog::Guard guard(watchdog_);
    if (xmpp_connect_client(conn_, host_.c_str(), port_, &XmppLobbyTransport::onConnection, this) != XMPP_EOK) {
      dropConnection();
      emit({.kind = TransportEvent::Kind::ConnectFailed, .text = "could not reach the server"});
    }
  }

  static void onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int error, xmpp_stream_error_t* stream,
                           void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_) return;  // a connection we let go of
    // A raw connection reports RAW_CONNECT when the socket is up, then
    // CONNECT once the server has opened its stream.
    if (status == XMPP_CONN_CONNECT && t->phase_ == Phase::Registering) return;
    // Registration only: the raw connection leaves the stream to us, so the handler for the
    // server's features is set up before the stream is opened.
    if (status == XMPP_CONN_RAW_CONNECT) {
      t->connected_ = true;
      xmpp_handler_delete(conn, &XmppLobbyTransport::onFeatures);
      xmpp_handler_add(conn, &XmppLobbyTransport::onFeatures, "http://etherx.jabber.org/streams", "features", nullptr,
                       t);
      xmpp_conn_open_stream_default(conn);
      return;
    }
    if (status == XMPP_CONN_CONNECT) {
      t->connected_ = true;
      t->phase_ = Phase::Online;
      // Handlers belong to a connection object, so each login adds them anew.
      xmpp_handler_add(conn, &XmppLobbyTransport::onMessage, nullptr, "message", nullptr, t);
      xmpp_handler_add(conn, &XmppLobbyTransport::onPresence, nullptr, "presence", nullptr, t);
      xmpp_handler_add(conn, &XmppLobbyTransport::onIq, nullptr, "iq", nullptr, t);
      // Until a client has sent its initial presence the server does not count it as available,
      // and chat messages to its bare address would not be delivered to it.
      t->sendXml("<presence/>");
      t->emit({.kind = TransportEvent::Kind::Connected});
      return;
    }
    // DISCONNECT or FAIL: acted on in the next step, never from inside the
    // library's handler.
    std::string why = "disconnected";
    // The parts are appended as they are present: error 104 without a stream error gives
    // "disconnected (error 104)".
    if (stream && stream->text) why += std::string(": ") + stream->text;
    if (error) why += " (error " + std::to_string(error) + ")";
    t->reason_ = why;
    t->disconnected_ = true;
  }

  // Off a plain loopback link this runs twice: first on the open stream, where it asks for TLS,
  // then on the secured one, where it sends the registration. It returns 0 each time because
  // onTlsProceed adds it again.
  static int onFeatures(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_ || t->phase_ != Phase::Registering) return 0;
    if (!t->loopback_ && !xmpp_conn_is_secured(conn)) {
      if (!hasChild(stanza, "starttls", kNsTls)) {
        // problem_ takes precedence over the library's own reason in afterDisconnect, so the
        // caller is told this cause and not just "disconnected".
        t->problem_ = "the server offers no TLS";
        xmpp_disconnect(conn);
        return 0;
      }
      xmpp_handler_add(conn, &XmppLobbyTransport::onTlsProceed, kNsTls, "proceed", nullptr, t);
      t->sendXml(std::string("<starttls xmlns='") + kNsTls + "'/>");
      return 0;  // new features follow the secured stream
    }
    if (!hasChild(stanza, "register", "http://jabber.org/features/iq-register")) {
      t->problem_ = "the server takes no registrations";
      xmpp_disconnect(conn);
      return 0;
    }
    t->registrationId_ = t->nextId();
    // The login's handlers are added only once it is online, so the registration needs its own to
    // see the reply.
    xmpp_handler_add(conn, &XmppLobbyTransport::onIq, nullptr, "iq", nullptr, t);
    t->sendXml("<iq type='set' id='" + t->registrationId_ + "'><query xmlns='" + kNsRegister + "'><username>" +
               xmlEscape(t->credentials_.account) + "</username><password>" + xmlEscape(t->credentials_.password) +
               "</password></query></iq>");
    return 0;
  }

  static int onTlsProceed(xmpp_conn_t* conn, xmpp_stanza_t*, void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_) return 0;
    if (xmpp_conn_tls_start(conn) != XMPP_EOK) {  // blocks inside this step
      t->problem_ = "the TLS handshake failed";
      xmpp_disconnect(conn);
      return 0;
    }
    // XMPP starts the stream over once TLS is up, and the server then sends its features again.
    // The handler must be in place for them.
    xmpp_handler_delete(conn, &XmppLobbyTransport::onFeatures);
    xmpp_handler_add(conn, &XmppLobbyTransport::onFeatures, "http://etherx.jabber.org/streams", "features", nullptr, t);
    xmpp_conn_open_stream_default(conn);
    return 0;
  }

  static int onIq(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_) return 1;
    const std::string id = attr(stanza, "id");
    const std::string type = attr(stanza, "type");
    // The id is cleared on the first match, and an empty one never matches, so the reply is
    // handled once.
    if (t->phase_ == Phase::Registering && !id.empty() && id == t->registrationId_) {
      t->registrationId_.clear();
      if (isResult(stanza)) {
        t->registered_ = true;
        t->emit({.kind = TransportEvent::Kind::Registered});
      } else if (errorCondition(stanza) == "conflict") {
        t->taken_ = true;
      } else {
        t->problem_ = "registration refused: " + errorCondition(stanza);
        t->registrationRefused_ = true;
      }
      // Accepted or not, this connection has done its work. The flags set above tell
      // afterDisconnect whether to log in, report the name as taken or report a failure.
      xmpp_disconnect(conn);
      return 1;
    }
    // An error reply also ends the round trip: the ping only shows that the server answered, and
    // the list itself comes from occupants_.
    if (type == "result" || type == "error") {
      auto it = std::find(t->pendingUsers_.begin(), t->pendingUsers_.end(), id);
      if (it != t->pendingUsers_.end()) {
        t->pendingUsers_.erase(it);
        // If we left the room while the reply was on its way, the request is forgotten without an
        // event.
        if (t->inLobby_) t->emit({.kind = TransportEvent::Kind::OnlineUsers, .accounts = t->onlineAccounts()});
      }
      return 1;
    }
    if (type == "get" || type == "set") {
      // Nothing is served here: say so, as XMPP wants.
      t->sendXml("<iq type='error' id='" + xmlEscape(id) + "' to='" + xmlEscape(attr(stanza, "from")) +
                 "'><error type='cancel'><service-unavailable xmlns='urn:ietf:params:xml:ns:xmpp-stanzas'/>"
                 "</error></iq>");
    }
    return 1;
  }

  static int onPresence(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_) return 1;
    const std::string from = attr(stanza, "from");
    // Presence from other addresses, such as that of another account, would otherwise end up in
    // the occupant list.
    if (bareJid(from) != t->room_) return 1;  // only the lobby room's presence matters
    const std::string type = attr(stanza, "type");
    xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(stanza, "x", kNsMucUser);
    if (type == "error") {
      if (t->joining_) {
        t->joining_ = false;
        t->emit({.kind = TransportEvent::Kind::LobbyJoined, .ok = false, .text = errorCondition(stanza)});
      }
      return 1;
    }
    // Status 110 is how a room marks the presence that is about ourselves.
    const bool self_ = hasStatus(x, "110");
    if (type == "unavailable") {
      t->occupants_.erase(from);
      if (self_) t->inLobby_ = false;
      return 1;
    }
    // The real address, which the room shows everyone (it is not anonymous).
    xmpp_stanza_t* item = x ? xmpp_stanza_get_child_by_name(x, "item") : nullptr;
    const std::string real = bareJid(attr(item, "jid"));
    if (!real.empty()) t->occupants_[from] = real;
    // A room sends our own presence after those of the others, so occupants_ is already filled
    // when LobbyJoined is reported.
    if (self_ && t->joining_) {
      t->joining_ = false;
      t->inLobby_ = true;
      t->emit({.kind = TransportEvent::Kind::LobbyJoined, .ok = true});
    }
    return 1;
  }

  static int onMessage(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
    auto* t = static_cast<XmppLobbyTransport*>(self);
    if (conn != t->conn_) return 1;
    const std::string type = attr(stanza, "type");
    if (type == "error" || type == "groupchat" || type == "headline") return 1;
    xmpp_stanza_t* body = xmpp_stanza_get_child_by_name(stanza, "body");
    // A chat stanza may carry no text, a typing notice for instance; it is skipped without a
    // Dropped event.
    if (!body) return 1;
    // The server stamps `from`: a lobby account of our own domain, or
    // nothing we take (the room's private messages come from the room).
    const std::string from = bareJid(attr(stanza, "from"));
    const auto at = from.find('@');
    if (at == std::string::npos || from.substr(at + 1) != t->config_.domain || !userNameOf(localOf(from))) {
      t->emit({.kind = TransportEvent::Kind::Dropped, .text = "a message from " + from});
      return 1;
    }
    std::string text = bodyOf(stanza);
    // Counts bytes, not characters: 4096 is accepted and 4097 dropped.
    if (text.size() > kMaxMessageBytes) {
      t->emit({.kind = TransportEvent::Kind::Dropped, .text = "a message over 4 KiB from " + from});
      return 1;
    }
    t->emit({.kind = TransportEvent::Kind::PrivateMessage, .from = localOf(from), .text = std::move(text)});
    return 1;
  }

  // Reduces occupants to accounts by the same test as onMessage, so u44616e61@localhost gives
  // u44616e61. An account in the room under two nicknames is listed once, and our own is included.
  std::vector<std::string> onlineAccounts() const {
    std::vector<std::string> out;
    for (const auto& [occupant, real] : occupants_) {
      const auto at = real.find('@');
      if (at == std::string::npos || real.substr(at + 1) != config_.domain) continue;
      std::string node = real.substr(0, at);
      if (!userNameOf(node)) continue;
      if (std::find(out.begin(), out.end(), node) == out.end()) out.push_back(std::move(node));
    }
    return out;
  }

  void afterDisconnect() {
    disconnected_ = false;
    // The state is copied first because dropConnection clears it, and dropConnection must come
    // before startLogin or an event.
    const Phase phase = phase_;
    const bool requested = requested_, registered = registered_, taken = taken_;
    const std::string problem = problem_.empty() ? reason_ : problem_;
    const bool refused =
        (phase == Phase::LoggingIn && authRefused_) || (phase == Phase::Registering && registrationRefused_);
    dropConnection();
    // Second half of connect() with registerFirst: the credentials are still held in credentials_,
    // so the login needs nothing from the caller.
    if (phase == Phase::Registering && registered && !requested) {
      startLogin();  // the account is made: log in to it
      return;
    }
    if (requested) {
      emit({.kind = TransportEvent::Kind::Disconnected, .requested = true});
    } else if (phase == Phase::Online) {
      emit({.kind = TransportEvent::Kind::Disconnected, .text = problem});
    } else if (taken) {
      emit({.kind = TransportEvent::Kind::RegistrationTaken});
    } else {
      // Whatever ended before going online lands here. A refused login gets a fixed text; a
      // refused registration keeps the server's condition, which onIq put in problem_.
      emit({.kind = TransportEvent::Kind::ConnectFailed, .refused = refused,
            .text = refused && phase == Phase::LoggingIn ? "the login was refused" : problem});
    }
  }

  TransportConfig config_;
  online::StepWatchdog watchdog_;
  std::string host_;
  unsigned short port_ = 5222;
  bool loopback_ = true;
  std::string room_;
  xmpp_log_t logger_{};
  xmpp_ctx_t* ctx_ = nullptr;
  xmpp_conn_t* conn_ = nullptr;
  std::string resource_;
  Credentials credentials_;  // SECRET: the password is never logged

  Phase phase_ = Phase::Idle;
  bool connected_ = false;     // the library reported a connect for this attempt
  bool registered_ = false;    // the registration was accepted: log in next
  bool taken_ = false;         // the registration found the account taken
  bool registrationRefused_ = false;  // the server refused the registration (not for a taken name)
  bool requested_ = false;     // disconnect() asked for the end
  bool authRefused_ = false;   // the library logged a refused login
  bool disconnected_ = false;  // the library reported a disconnect: acted on in step()
  // reason_ is what the library reported at the end of the connection; problem_ is the more exact
  // cause found by our own handlers, empty when they found none.
  std::string reason_, problem_;
  std::string registrationId_;

  bool joining_ = false, inLobby_ = false;
  std::map<std::string, std::string> occupants_;  // ROOM/nick -> real bare address
  std::vector<std::string> pendingUsers_;         // online-user requests awaiting their round trip
  unsigned long nextId_ = 1;
  // Filled by handlers and public calls alike, emptied by step().
  std::vector<TransportEvent> events_;
};

}  // namespace

std::string lobbyRoomOf(const std::string& domain) { return "tamers@lobby." + domain; }

// The object stays where it is created on the heap, which the logger and the handlers rely on,
// since they hold its address. Nothing connects until connect() is called.
std::unique_ptr<LobbyTransport> makeXmppLobbyTransport(TransportConfig config) {
  return std::make_unique<XmppLobbyTransport>(std::move(config));
}

}  // namespace services::cloud
