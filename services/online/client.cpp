/*
 * Runs one XMPP session as a small state machine driven by repeated calls to step(). Library
 * callbacks record state, send follow-up stanzas and queue events; step() pumps the library, deals
 * with a lost connection afterwards, starts a due retry and hands the queued events to the caller.
 * An attempt without a stored account first registers over a raw stream, then logs in on a second
 * connection. Requests pair a fresh id with a callback in pending_, which runs on the reply or
 * with null when the connection ends. Rooms, automatch and the leaderboard are built on those
 * requests and share room_, invitee_ and the automatch fields, so the order in which these are
 * cleared and set matters.
 */
#include "services/online/client.h"

#include <poll.h>

#include <algorithm>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/storage.h"
#include "services/online/debug_log.h"
#include "services/online/jid.h"
#include "services/online/xmpp_support.h"

namespace services::online {
namespace {

constexpr const char* kNsRegister = "jabber:iq:register";
constexpr const char* kNsTls = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr const char* kNsPubsub = "http://jabber.org/protocol/pubsub";
constexpr std::chrono::milliseconds kBackoffCap{8000};
// Counts names tried, the first included: four conflicts each bring a new name, and the fifth ends
// the attempt.
constexpr int kRegistrationTries = 5;
constexpr std::size_t kBoardRows = 10;
// Together with kReadBudget this bounds the reading in one step: at 4 KiB a pass, 64 passes take
// in at most 256 KiB, and the time budget may stop the loop sooner.
constexpr int kReadPassesPerStep = 64;
constexpr std::chrono::milliseconds kReadBudget{4};

void logLine(const std::string& line) { engine::print("ONLINE " + line); }

std::string nickElement(const std::string& nickname) {
  return "<nick xmlns='" + std::string(kNsNick) + "'>" + xmlEscape(nickname) + "</nick>";
}

}  // namespace

std::string playersRoomOf(const std::string& domain) { return "everyone@players." + domain; }

// watchdog_ reads the member config_, because the parameter has been moved from by then. Members
// are initialised in declaration order, so config_ has to stay declared before watchdog_.
Client::Client(ClientConfig config) : config_(std::move(config)), watchdog_(config_.stepLimit) {
  config_.nickname = cutUtf8(config_.nickname, kMaxNicknameBytes);
  ServerAddress address;
  if (parseServerAddress(config_.server, address)) {
    host_ = address.host;
    port_ = address.port;
  } else {
    logLine("CONFIG: the server address is not host:port; using 127.0.0.1:5222");
    host_ = "127.0.0.1";
  }
  // Plain connections need both a loopback host and requireTls switched off; otherwise
  // freshConnection makes TLS mandatory and onFeatures insists on it before registering.
  loopback_ = isLoopbackHost(host_) && !config_.requireTls;
  initialiseXmppLibrary();
  // The context keeps a pointer to logger_, and logger_ points back to this object, so the Client
  // must stay at one address and logger_ must outlive ctx_.
  logger_.handler = &Client::onLibraryLog;
  logger_.userdata = this;
  ctx_ = xmpp_ctx_new(nullptr, &logger_);
  // The random suffix gives two clients on the same account different resources, so that neither
  // takes over the full JID of the other.
  resource_ = "voxa-" + randomHex(4);
  loadAccount();
}

Client::~Client() {
  // Outstanding callbacks are dropped without being called, unlike on a lost connection, where
  // they run with null. The connection is then released before the context it was made from.
  pending_.clear();
  if (conn_) {
    if (connected_) xmpp_disconnect(conn_);
    xmpp_conn_release(conn_);
  }
  if (ctx_) xmpp_ctx_free(ctx_);
}

void Client::onLibraryLog(void* self, xmpp_log_level_t level, const char* area, const char* msg) {
  writeDebugLine(area, msg);
  if (!msg) return;
  auto* client = static_cast<Client*>(self);
  // A refused login is recognised from the library's log text. The check stands before the level
  // filter so that a debug line counts too, and only while logging in. afterDisconnect uses the
  // flag to give up the stored account.
  if (client->phase_ == Phase::LoggingIn && saysLoginRefused(msg)) client->authRefused_ = true;
  // Debug and info lines of the library carry raw stanzas (passwords among
  // them): only warnings and errors are logged, and only their text.
  if (level < XMPP_LEVEL_WARN) return;
  logLine(std::string("LIBRARY: ") + msg);
}

// Account file -------------------------------------------------------------

bool Client::loadAccount() {
  if (config_.accountFile.empty()) return false;
  auto bytes = engine::storage::readFile(config_.accountFile);
  if (!bytes) return false;
  // With exceptions turned off, bad JSON yields a discarded value that is not an object. is_object
  // must be tested first, since indexing such a value by key throws; on an object a missing key
  // reads as null and fails is_string.
  auto doc = nlohmann::json::parse(*bytes, nullptr, false);
  if (!doc.is_object() || !doc["login"].is_string() || !doc["password"].is_string() || !doc["server"].is_string()) {
    logLine("ACCOUNT: the account file is not readable; a new account will be made");
    return false;
  }
  // An account belongs to one server: another server gets its own.
  if (doc["server"].get<std::string>() != config_.server) return false;
  login_ = doc["login"].get<std::string>();
  password_ = doc["password"].get<std::string>();
  return !login_.empty() && !password_.empty();
}

// Without an account file this reports success: registration goes on, and the account lasts as
// long as this object. The file holds the password as plain text, hence the owner-only mode.
bool Client::saveAccount() {
  if (config_.accountFile.empty()) return true;
  nlohmann::json doc = {{"server", config_.server}, {"login", login_}, {"password", password_}};
  std::string error;
  if (!engine::storage::writeFileAtomically(config_.accountFile, doc.dump(), &error, {.ownerOnly = true})) {
    logLine("ACCOUNT: could not store the account: " + error);
    return false;
  }
  return true;
}

// Signing in ----------------------------------------------------------------

void Client::signIn() {
  if (phase_ == Phase::Online || phase_ == Phase::Registering || phase_ == Phase::LoggingIn) return;
  startAttempt();
}

// A connection object that made a raw (registration) stream keeps acting
// raw on its next connect, so every attempt gets a fresh one.
void Client::freshConnection() {
  if (conn_) xmpp_conn_release(conn_);
  conn_ = xmpp_conn_new(ctx_);
  xmpp_conn_set_sockopt_callback(conn_, &watchLibrarySocket);
  handlersAdded_ = false;
  // Flags can be set only while the connection is down: here.
  if (loopback_) {
    xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_DISABLE_TLS | XMPP_CONN_FLAG_DISABLE_SM);
  } else {
    xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_MANDATORY_TLS | XMPP_CONN_FLAG_DISABLE_SM);
    if (!config_.trustedCertificate.empty()) xmpp_conn_set_cafile(conn_, config_.trustedCertificate.c_str());
  }
}

// Both login_ and password_ must be set to log in. Clearing login_ is therefore enough to make the
// next attempt register a new account.
void Client::startAttempt() {
  if (login_.empty() || password_.empty()) {
    startRegistration();
  } else {
    startLogin();
  }
}

// The new name waits in pendingUser_ and login_ stays empty until the server has accepted it and
// the account is saved. If the attempt fails before that, the next one registers again with a new
// name and password.
void Client::startRegistration() {
  phase_ = Phase::Registering;
  connected_ = false;
  registered_ = false;
  registrationTries_ = 0;
  pendingUser_ = "v" + randomHex(8);
  password_ = randomHex(16);
  freshConnection();
  // There is no account yet, so the JID is the bare domain, which tells the library which server
  // the stream is for.
  xmpp_conn_set_jid(conn_, config_.domain.c_str());
  logLine("LOGIN: registering a new account");
  StepWatchdog::Guard guard(watchdog_);
  // A failure of the call itself is handled here, because afterDisconnect runs only once
  // onConnection has set disconnected_. The retry uses the current backoff_ as it stands.
  if (xmpp_connect_raw(conn_, host_.c_str(), port_, &Client::onConnection, this) != XMPP_EOK) {
    phase_ = Phase::Waiting;
    retryAt_ = std::chrono::steady_clock::now() + backoff_;
    emit({.kind = ClientEvent::Kind::SignInFailed, .text = "could not reach the server"});
  }
}

void Client::startLogin() {
  phase_ = Phase::LoggingIn;
  connected_ = false;
  // Cleared for each login so that a refusal seen in an earlier attempt cannot cost this one its
  // account.
  authRefused_ = false;
  freshConnection();
  const std::string full = login_ + "/" + resource_;
  xmpp_conn_set_jid(conn_, full.c_str());
  xmpp_conn_set_pass(conn_, password_.c_str());
  logLine("LOGIN: signing in as " + login_);
  StepWatchdog::Guard guard(watchdog_);
  if (xmpp_connect_client(conn_, host_.c_str(), port_, &Client::onConnection, this) != XMPP_EOK) {
    phase_ = Phase::Waiting;
    retryAt_ = std::chrono::steady_clock::now() + backoff_;
    emit({.kind = ClientEvent::Kind::SignInFailed, .text = "could not reach the server"});
  }
}

// Takes the connection's state changes. Coming up is acted on here; going down is just noted in
// disconnected_ and afterDisconnectReason_ for step() to pick up.
void Client::onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int error, xmpp_stream_error_t* stream,
                          void* self) {
  auto* c = static_cast<Client*>(self);
  // A raw connection (for registering) reports RAW_CONNECT when the socket
  // is up, then CONNECT once the server has opened its stream.
  if (status == XMPP_CONN_CONNECT && c->phase_ == Phase::Registering) return;
  if (status == XMPP_CONN_RAW_CONNECT) {
    c->connected_ = true;
    // The library ignores a second registration of the same function and data, so any earlier one
    // is removed before the handler is added.
    xmpp_handler_delete(conn, &Client::onFeatures);
    xmpp_handler_add(conn, &Client::onFeatures, "http://etherx.jabber.org/streams", "features", nullptr, c);
    xmpp_conn_open_stream_default(conn);
    return;
  }
  if (status == XMPP_CONN_CONNECT) {
    c->connected_ = true;
    // No nickname given: one made from the account, the same on every start.
    if (c->config_.nickname.empty()) c->config_.nickname = "Tamer " + localOf(c->login_).substr(1, 4);
    c->phase_ = Phase::Online;
    // A successful sign-in puts the delay back to its shortest, so the first retry after a lost
    // connection comes after 250 ms.
    c->backoff_ = std::chrono::milliseconds(250);
    if (!c->handlersAdded_) {  // handlers outlive a reconnect on the same object
      // One handler function per name: the library refuses a second
      // registration of the same function and data.
      xmpp_handler_add(conn, &Client::onStanza, nullptr, "message", nullptr, c);
      xmpp_handler_add(conn, &Client::onPresence, nullptr, "presence", nullptr, c);
      c->handlersAdded_ = true;
    }
    c->sendXml("<presence>" + nickElement(c->config_.nickname) + "</presence>");
    // The list is rebuilt from the presences the players' room sends on joining; entries from an
    // earlier session would otherwise linger.
    c->players_.clear();
    c->sendXml("<presence to='" + xmlEscape(playersRoomOf(c->config_.domain) + "/" + localOf(c->login_)) +
               "'><x xmlns='" + kNsMuc + "'><history maxstanzas='0'/></x>" + nickElement(c->config_.nickname) +
               "</presence>");
    logLine("LOGIN: signed in as " + c->login_);
    c->emit({.kind = ClientEvent::Kind::SignedIn});
    return;
  }
  // XMPP_CONN_DISCONNECT or XMPP_CONN_FAIL: acted on in the next step,
  // never from inside the library's handler.
  std::string why = "disconnected";
  if (stream && stream->text) why += std::string(": ") + stream->text;
  if (error) why += " (error " + std::to_string(error) + ")";
  c->afterDisconnectReason_ = why;
  c->disconnected_ = true;
}

// Handles the server's feature list during registration, once or twice: on a connection that needs
// TLS the first list leads to starttls, and the list sent after the handshake leads to the
// registration request. Returning 0 removes the handler, so onTlsProceed has to add it again.
int Client::onFeatures(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) {
  auto* c = static_cast<Client*>(self);
  if (c->phase_ != Phase::Registering) return 0;
  if (!c->loopback_ && !xmpp_conn_is_secured(conn)) {
    if (!hasChild(stanza, "starttls", kNsTls)) {
      // registrationProblem_ is set before disconnecting so that afterDisconnect reports this
      // cause rather than a bare disconnect.
      c->registrationProblem_ = "the server offers no TLS";
      xmpp_disconnect(conn);
      return 0;
    }
    xmpp_handler_add(conn, &Client::onTlsProceed, kNsTls, "proceed", nullptr, c);
    c->sendXml(std::string("<starttls xmlns='") + kNsTls + "'/>");
    return 0;  // new features follow the secured stream
  }
  if (!hasChild(stanza, "register", "http://jabber.org/features/iq-register")) {
    c->registrationProblem_ = "the server takes no registrations";
    xmpp_disconnect(conn);
    return 0;
  }
  c->sendRegistration();
  return 0;
}

int Client::onTlsProceed(xmpp_conn_t* conn, xmpp_stanza_t*, void* self) {
  auto* c = static_cast<Client*>(self);
  // The handshake blocks inside this step (see the header).
  if (xmpp_conn_tls_start(conn) != XMPP_EOK) {
    c->registrationProblem_ = "the TLS handshake failed";
    xmpp_disconnect(conn);
    return 0;
  }
  xmpp_handler_delete(conn, &Client::onFeatures);
  xmpp_handler_add(conn, &Client::onFeatures, "http://etherx.jabber.org/streams", "features", nullptr, c);
  // XMPP requires a new stream once TLS is up; the server answers it with a fresh feature list,
  // which brings control back to onFeatures.
  xmpp_conn_open_stream_default(conn);
  return 0;
}

// Asks for the account named in pendingUser_ and calls itself again with a new name on a conflict.
// The password stays the same across these tries.
void Client::sendRegistration() {
  const std::string id = nextId();
  request(id,
          "<iq type='set' id='" + id + "'><query xmlns='" + kNsRegister + "'><username>" + xmlEscape(pendingUser_) +
              "</username><password>" + xmlEscape(password_) + "</password></query></iq>",
          [this](xmpp_stanza_t* reply) {
            if (isResult(reply)) {
              login_ = pendingUser_ + "@" + config_.domain;
              // The account is saved before it counts as registered. If that fails, login_ is
              // emptied again, so the client does not go on with an account it would have lost at
              // the next start.
              if (!saveAccount()) {
                registrationProblem_ = "the account could not be stored";
                login_.clear();
              } else {
                logLine("LOGIN: registered " + login_);
                registered_ = true;
              }
              // The raw stream has done its work. Closing it leads to afterDisconnect, which sees
              // registered_ and logs in on a new connection.
              xmpp_disconnect(conn_);
              return;
            }
            const std::string condition = errorCondition(reply);
            if (condition == "conflict" && ++registrationTries_ < kRegistrationTries) {
              pendingUser_ = "v" + randomHex(8);
              sendRegistration();
              return;
            }
            registrationProblem_ = "registration refused: " + condition;
            // A null reply means the connection has already gone, so there is nothing left to
            // close.
            if (reply) xmpp_disconnect(conn_);
          });
}

// Runs from step() once the library has returned. It ends in one of three ways: a finished
// registration goes straight on to the login with no event and no delay, a lost session emits
// ConnectionLost, and a failed attempt emits SignInFailed. The last two then wait for a retry.
void Client::afterDisconnect() {
  disconnected_ = false;
  const bool wasOnline = phase_ == Phase::Online;
  connected_ = false;
  // Open requests fail before the room state is cleared, because their callbacks still compare
  // against room_. Their error events therefore come ahead of ConnectionLost.
  failPendingRequests();
  if (phase_ == Phase::Registering && registered_) {
    registered_ = false;
    startLogin();
    return;
  }
  if (wasOnline) {
    logLine("CONNECT: connection lost, " + afterDisconnectReason_);
    const std::string room = room_;
    room_.clear();
    ownOccupant_.clear();
    participant_.clear();
    automatchWaiting_ = false;
    players_.clear();
    emit({.kind = ClientEvent::Kind::ConnectionLost, .room = room, .text = afterDisconnectReason_});
  } else {
    std::string why = afterDisconnectReason_;
    if (!registrationProblem_.empty()) why = registrationProblem_;
    if (phase_ == Phase::LoggingIn && authRefused_) {
      // The server no longer knows this account (its data was reset): the
      // next attempt registers a new one.
      why = "the server refused the stored account";
      login_.clear();
      password_.clear();
    }
    registrationProblem_.clear();
    logLine("LOGIN: sign-in failed, " + why);
    emit({.kind = ClientEvent::Kind::SignInFailed, .text = why});
  }
  phase_ = Phase::Waiting;
  retryAt_ = std::chrono::steady_clock::now() + backoff_;
  // Doubled after the retry time is set, so from 250 ms the waits run 250, 500, 1000, 2000, 4000
  // and then 8000 ms for as long as attempts keep failing this way.
  backoff_ = std::min(backoff_ * 2, kBackoffCap);
}

// The library reads at most one buffer (4 KiB) a pass: a step reads on
// while more waits on the socket, within a share of the frame, so that a
// flood from the server drains in a few frames and what follows it is not
// left behind it for seconds.
std::vector<ClientEvent> Client::step() {
  {
    StepWatchdog::Guard guard(watchdog_);
    const auto started = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kReadPassesPerStep; ++pass) {
      watchdog_.arm();
      xmpp_run_once(ctx_, 0);
      watchdog_.disarm();
      if (disconnected_ || !connected_) break;
      if (std::chrono::steady_clock::now() - started > kReadBudget) break;
      // The poll has a zero timeout and only asks whether more input is waiting. Without a watched
      // socket, or with nothing to read, the step ends its reading here.
      pollfd waiting{.fd = watchdog_.watched(), .events = POLLIN, .revents = 0};
      if (waiting.fd < 0 || ::poll(&waiting, 1, 0) <= 0 || !(waiting.revents & POLLIN)) break;
    }
  }
  // The disconnect is handled before the retry check, so a retry time set by it is already in
  // force when the check is made.
  if (disconnected_) afterDisconnect();
  if (phase_ == Phase::Waiting && std::chrono::steady_clock::now() >= retryAt_) startAttempt();
  std::vector<ClientEvent> out;
  // The swap empties events_, so an event is returned once. Events queued between steps, such as a
  // SendFailed from send(), come out with the next step.
  out.swap(events_);
  return out;
}

// Requests ------------------------------------------------------------------

std::string Client::nextId() { return "v" + std::to_string(nextId_++); }

void Client::sendXml(const std::string& xml) {
  // The library call takes a printf-style format; passing the XML through "%s" keeps a percent
  // sign in a nickname or payload from being read as a conversion.
  if (conn_) xmpp_send_raw_string(conn_, "%s", xml.c_str());
}

void Client::sendRawForTesting(const std::string& xml) { sendXml(xml); }

// Needs a connection object and an id not in use, since a repeated id would replace the waiting
// callback. The callback must accept null, which stands for a connection that ended before the
// reply.
void Client::request(const std::string& id, const std::string& xml, Reply reply) {
  pending_[id] = std::move(reply);
  xmpp_id_handler_add(conn_, &Client::onIqReply, id.c_str(), this);
  sendXml(xml);
}

int Client::onIqReply(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
  auto* c = static_cast<Client*>(self);
  const char* id = xmpp_stanza_get_id(stanza);
  if (!id) return 0;
  auto it = c->pending_.find(id);
  if (it == c->pending_.end()) return 0;
  // The callback is moved out and its entry erased before it runs, because it may itself call
  // request() and change pending_, as the room setup does.
  Reply reply = std::move(it->second);
  c->pending_.erase(it);
  reply(stanza);
  return 0;
}

void Client::failPendingRequests() {
  // Iterates over a moved-out copy, so a callback that adds a request does not disturb the loop.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& [id, reply] : pending) {
    xmpp_id_handler_delete(conn_, &Client::onIqReply, id.c_str());
    reply(nullptr);
  }
}

// Stanzas -------------------------------------------------------------------

ReaderView Client::view() const {
  return {.ownJid = login_,
          .domain = config_.domain,
          .playersRoom = playersRoomOf(config_.domain),
          .currentRoom = room_,
          .ownOccupant = ownOccupant_,
          .participant = participant_};
}

int Client::onStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
  auto* c = static_cast<Client*>(self);
  c->handle(readStanza(stanza, c->view()));
  // Returning 1 keeps the handler registered for further stanzas; 0 would remove it after the
  // first.
  return 1;
}

int Client::onPresence(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self) { return onStanza(conn, stanza, self); }

void Client::handle(const Incoming& in) {
  using K = Incoming::Kind;
  switch (in.kind) {
    case K::Ignored:
      return;
    case K::Dropped:
      logLine("MESSAGE: dropped " + in.reason);
      emit({.kind = ClientEvent::Kind::Dropped, .text = in.reason});
      return;
    case K::RoomJoined:
      // A room this client created for an invitee is set up first, and onRoomCreated reports
      // RoomConnected later. A room that was merely joined is reported at once.
      if (in.created && !invitee_.empty()) {
        onRoomCreated();
        return;
      }
      emit({.kind = ClientEvent::Kind::RoomConnected, .room = room_});
      return;
    case K::RoomLeft:
      return;
    case K::RoomError: {
      const std::string room = room_;
      room_.clear();
      ownOccupant_.clear();
      participant_.clear();
      emit({.kind = ClientEvent::Kind::RoomError, .room = room, .text = in.reason});
      return;
    }
    case K::PeerJoined:
      participant_ = in.occupant;
      emit({.kind = ClientEvent::Kind::PeerConnected, .room = room_, .participant = participant_, .name = in.name});
      return;
    case K::PeerLeft: {
      // Copied before clearing, because the event still has to name who left.
      const std::string who = participant_;
      participant_.clear();
      emit({.kind = ClientEvent::Kind::PeersDisconnected, .room = room_, .participant = who});
      return;
    }
    case K::Payload:
      emit({.kind = ClientEvent::Kind::Payload, .room = room_, .participant = participant_, .text = in.text});
      return;
    case K::Invitation:
      // The matched partner creates the room and invites this client, so that invitation is
      // accepted without asking the player. Bare JIDs are compared because the resource may
      // differ: "v12@host/voxa-ab" matches "v12@host". Other invitations go to the player as
      // events.
      if (automatchWaiting_ && !matchedWith_.empty() && bareJid(in.sender) == bareJid(matchedWith_)) {
        // Cleared before joinRoom, whose call to leaveRoom would otherwise send the server a
        // cancel for a match already made.
        automatchWaiting_ = false;
        matchedWith_.clear();
        logLine("ROOM: automatch partner's room " + in.room);
        joinRoom(in.room);
        return;
      }
      emit({.kind = ClientEvent::Kind::Invitation, .room = in.room, .sender = in.sender, .name = in.name});
      return;
    case K::AutomatchMatched:
      if (automatchWaiting_) matchedWith_ = in.sender;
      return;
    case K::PlayerOnline: {
      // Entries are keyed by occupant address, so a repeated presence, for instance with a new
      // name, updates the entry in place instead of adding another.
      auto it = std::find_if(players_.begin(), players_.end(), [&](auto& p) { return p.first == in.occupant; });
      if (it == players_.end()) {
        players_.push_back({in.occupant, {in.realJid, in.name}});
      } else {
        it->second = {in.realJid, in.name};
      }
      return;
    }
    case K::PlayerOffline:
      std::erase_if(players_, [&](auto& p) { return p.first == in.occupant; });
      return;
  }
}

// The same player may be present under more than one occupant address; the first entry for a
// playerId is returned and later ones are skipped.
std::vector<OnlinePlayer> Client::onlinePlayers() const {
  std::vector<OnlinePlayer> out;
  for (const auto& [occupant, player] : players_) {
    if (std::none_of(out.begin(), out.end(), [&](auto& p) { return p.playerId == player.playerId; }))
      out.push_back(player);
  }
  return out;
}

// Sent right away when signed in; otherwise it is kept for the next sign-in, which makes up a name
// if this one is empty.
void Client::setNickname(const std::string& nickname) {
  config_.nickname = cutUtf8(nickname, kMaxNicknameBytes);
  if (signedIn()) sendXml("<presence>" + nickElement(config_.nickname) + "</presence>");
}

// Rooms ---------------------------------------------------------------------

void Client::joinRoomAs(const std::string& roomId) {
  // The room state is set before the presence goes out, so that the replies are read against the
  // new room. The occupant name is the account's local part, not the nickname, which need not be
  // unique. Asking for zero history keeps old payloads from being replayed.
  room_ = roomId;
  ownOccupant_ = roomId + "/" + localOf(login_);
  participant_.clear();
  sendXml("<presence to='" + xmlEscape(ownOccupant_) + "'><x xmlns='" + kNsMuc +
          "'><history maxstanzas='0'/></x>" + nickElement(config_.nickname) + "</presence>");
}

// Asks the server for an unused room name, then joins it; joining a room that does not exist
// creates it. The rest follows in handle() and onRoomCreated().
void Client::createRoomWith(const std::string& playerId) {
  if (!signedIn()) {
    emit({.kind = ClientEvent::Kind::RoomError, .text = "not signed in"});
    return;
  }
  leaveRoom();
  // Set after leaveRoom, which clears invitee_. If it were empty when the room opens, the room
  // would not be configured and nobody would be invited.
  invitee_ = bareJid(playerId);
  const std::string id = nextId();
  request(id,
          "<iq type='get' id='" + id + "' to='rooms." + xmlEscape(config_.domain) +
              "'><unique xmlns='http://jabber.org/protocol/muc#unique'/></iq>",
          [this](xmpp_stanza_t* reply) {
            xmpp_stanza_t* unique = reply ? xmpp_stanza_get_child_by_name(reply, "unique") : nullptr;
            // The library allocates this text, so both the failure path and the normal path free
            // it through the context.
            char* name = unique ? xmpp_stanza_get_text(unique) : nullptr;
            if (!isResult(reply) || !name) {
              if (name) xmpp_free(ctx_, name);
              invitee_.clear();
              emit({.kind = ClientEvent::Kind::RoomError, .text = "no room name: " + errorCondition(reply)});
              return;
            }
            const std::string room = std::string(name) + "@rooms." + config_.domain;
            xmpp_free(ctx_, name);
            logLine("ROOM: creating " + room);
            joinRoomAs(room);
          });
}

// A new room is locked until configured: members only, then the invitee is
// made a member (a direct invitation alone does not) and invited.
void Client::onRoomCreated() {
  const std::string room = room_;
  const std::string id = nextId();
  request(id,
          "<iq type='set' id='" + id + "' to='" + xmlEscape(room) +
              "'><query xmlns='http://jabber.org/protocol/muc#owner'><x xmlns='jabber:x:data' type='submit'>"
              "<field var='FORM_TYPE'><value>http://jabber.org/protocol/muc#roomconfig</value></field>"
              "<field var='muc#roomconfig_membersonly'><value>1</value></field>"
              "<field var='muc#roomconfig_persistentroom'><value>0</value></field>"
              "<field var='muc#roomconfig_publicroom'><value>0</value></field>"
              "</x></query></iq>",
          [this, room](xmpp_stanza_t* reply) {
            if (room != room_) return;  // left meanwhile
            if (!isResult(reply)) {
              emit({.kind = ClientEvent::Kind::RoomError, .room = room, .text = "configure: " + errorCondition(reply)});
              return;
            }
            emit({.kind = ClientEvent::Kind::RoomConnected, .room = room});
            // Copied so that the later callbacks invite the player this room was made for even if
            // invitee_ changes meanwhile. RoomConnected has been emitted by now, so a failed
            // membership shows up as a RoomError after it.
            const std::string invitee = invitee_;
            const std::string id = nextId();
            request(id,
                    "<iq type='set' id='" + id + "' to='" + xmlEscape(room) +
                        "'><query xmlns='http://jabber.org/protocol/muc#admin'><item affiliation='member' jid='" +
                        xmlEscape(invitee) + "'/></query></iq>",
                    [this, room, invitee](xmpp_stanza_t* reply) {
                      if (room != room_) return;
                      if (!isResult(reply)) {
                        emit({.kind = ClientEvent::Kind::RoomError, .room = room,
                              .text = "membership: " + errorCondition(reply)});
                        return;
                      }
                      logLine("INVITATION: inviting " + invitee + " to " + room);
                      sendXml("<message to='" + xmlEscape(invitee) + "'><x xmlns='" + kNsConference + "' jid='" +
                              xmlEscape(room) + "' reason='" + xmlEscape(config_.nickname) + "'/>" +
                              nickElement(config_.nickname) + "</message>");
                    });
          });
}

// There are two outcomes: the reply names a partner and this client creates the room, or it names
// none and the client waits for AutomatchMatched followed by the partner's invitation.
void Client::automatch() {
  if (!signedIn()) {
    emit({.kind = ClientEvent::Kind::RoomError, .text = "not signed in"});
    return;
  }
  leaveRoom();
  // Set after leaveRoom, which both clears the flag and, when it is set, sends a cancel.
  automatchWaiting_ = true;
  matchedWith_.clear();
  const std::string id = nextId();
  request(id,
          "<iq type='set' id='" + id + "' to='" + xmlEscape(config_.domain) + "'><automatch xmlns='" + kNsAutomatch +
              "'/></iq>",
          [this](xmpp_stanza_t* reply) {
            xmpp_stanza_t* answer = reply ? xmpp_stanza_get_child_by_name_and_ns(reply, "automatch", kNsAutomatch) : nullptr;
            if (!isResult(reply) || !answer) {
              automatchWaiting_ = false;
              emit({.kind = ClientEvent::Kind::RoomError, .text = "automatch: " + errorCondition(reply)});
              return;
            }
            xmpp_stanza_t* partner = xmpp_stanza_get_child_by_name(answer, "partner");
            const char* jid = partner ? xmpp_stanza_get_attribute(partner, "jid") : nullptr;
            if (jid && *jid) {
              // Lowered before createRoomWith, since its leaveRoom would otherwise cancel the
              // automatch just completed.
              automatchWaiting_ = false;
              logLine(std::string("ROOM: automatched with ") + jid);
              createRoomWith(jid);
              return;
            }
            logLine("ROOM: automatch, waiting for a player");
            emit({.kind = ClientEvent::Kind::AutomatchWaiting});
          });
}

void Client::joinRoom(const std::string& roomId) {
  if (!signedIn()) {
    emit({.kind = ClientEvent::Kind::RoomError, .room = roomId, .text = "not signed in"});
    return;
  }
  leaveRoom();
  // With no invitee, handle() reports the room as connected on joining and does not try to
  // configure it.
  invitee_.clear();
  logLine("ROOM: joining " + roomId);
  joinRoomAs(bareJid(roomId));
}

// Ends a waiting automatch and leaves the current room; with neither it just resets the fields.
// When not signed in it sends nothing but still clears the state. createRoomWith, automatch and
// joinRoom start with it, so they set their own fields afterwards.
void Client::leaveRoom() {
  if (automatchWaiting_ && signedIn()) {
    const std::string id = nextId();
    request(id,
            "<iq type='set' id='" + id + "' to='" + xmlEscape(config_.domain) + "'><automatch xmlns='" +
                kNsAutomatch + "'><cancel/></automatch></iq>",
            [](xmpp_stanza_t*) {});
  }
  automatchWaiting_ = false;
  matchedWith_.clear();
  if (!room_.empty() && signedIn()) {
    logLine("ROOM: leaving " + room_);
    sendXml("<presence type='unavailable' to='" + xmlEscape(ownOccupant_) + "'/>");
  }
  room_.clear();
  ownOccupant_.clear();
  participant_.clear();
  invitee_.clear();
}

// True means the payload was passed to the library for the current room, not that the other player
// received it.
bool Client::send(const std::string& payload) {
  if (!signedIn() || room_.empty()) {
    // The library drops what is sent while down; say so instead.
    emit({.kind = ClientEvent::Kind::SendFailed, .room = room_,
          .text = signedIn() ? "no room to send to" : "not connected"});
    return false;
  }
  sendXml("<message type='groupchat' to='" + xmlEscape(room_) + "'><body>" + xmlEscape(payload) +
          "</body></message>");
  return true;
}

// Leaderboard ---------------------------------------------------------------

void Client::submitScore(const std::string& board, std::int64_t score) {
  if (!signedIn()) {
    emit({.kind = ClientEvent::Kind::ScoreSubmitted, .text = "not connected"});
    return;
  }
  const std::string id = nextId();
  request(id,
          "<iq type='set' id='" + id + "' to='board." + xmlEscape(config_.domain) + "'><pubsub xmlns='" + kNsPubsub +
              "'><publish node='" + xmlEscape(board) + "'><item id='" + xmlEscape(login_) + "'><score xmlns='" +
              kNsScore + "' name='" + xmlEscape(config_.nickname) + "'>" + std::to_string(score) +
              "</score></item></publish></pubsub></iq>",
          [this](xmpp_stanza_t* reply) {
            const bool ok = isResult(reply);
            emit({.kind = ClientEvent::Kind::ScoreSubmitted, .text = ok ? "" : errorCondition(reply), .ok = ok});
          });
}

void Client::loadBoard(const std::string& board) {
  if (!signedIn()) {
    emit({.kind = ClientEvent::Kind::BoardLoaded, .text = "not connected"});
    return;
  }
  const std::string id = nextId();
  request(id,
          "<iq type='get' id='" + id + "' to='board." + xmlEscape(config_.domain) + "'><pubsub xmlns='" + kNsPubsub +
              "'><items node='" + xmlEscape(board) + "'/></pubsub></iq>",
          [this](xmpp_stanza_t* reply) {
            const bool ok = isResult(reply);
            ClientEvent event{.kind = ClientEvent::Kind::BoardLoaded, .text = ok ? "" : errorCondition(reply), .ok = ok};
            // The request itself sets no limit on the number of items; the row count is applied
            // when the reply is read.
            if (ok) event.board = readBoardItems(reply, kBoardRows);
            emit(std::move(event));
          });
}

}  // namespace services::online
