#pragma once
// The online client: one account on the game's XMPP server, stepped once a
// frame from the game thread. Nothing here blocks: step() makes one
// non-blocking pass over the socket and returns what happened since the
// last step. Sending only queues; the bytes leave on a later step.
//
//   Client client(config);
//   client.signIn();                       // registers on first use, then logs in
//   for (auto& event : client.step()) ...  // once a frame
//
// Accounts: the first sign-in registers an account of its own (in-band
// registration) with a random password, kept in `accountFile` (mode 0600,
// written through the save layer) and never logged. The player id is the
// account's bare address; the nickname is only shown, never a login.
//
// Rooms: one two-player room at a time, members only, with a generated
// name. The creator invites the other player directly and makes them a
// member. Payloads are accepted only from the room's other occupant as the
// server stamps it; our own echo, history, direct messages and a third
// party are dropped with a log line.
//
// Plain connections are made only to loopback addresses; anywhere else the
// connection must be TLS, checked against `trustedCertificate` when given
// (else the system's authorities). libstrophe's TLS handshake blocks inside
// the step that starts it: one step then costs one handshake (a few ms on a
// LAN), and at most `stepLimit`: a server that goes silent mid-handshake has
// its connection cut then, and the sign-in is retried as after any failure
// (step_watchdog.h). Every other step stays non-blocking.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/online/stanza_reader.h"
#include "services/online/step_watchdog.h"

namespace services::online {

struct ClientConfig {
  std::string server = "127.0.0.1:5222";  // host[:port]
  std::string domain = "localhost";       // the server's XMPP domain
  std::filesystem::path accountFile;      // the credentials file
  std::string trustedCertificate;         // CA file for TLS, optional
  std::string nickname;                   // shown to others; cut to 64 bytes
  bool requireTls = false;                // TLS even to a loopback address
  // The longest one step may block (a TLS handshake) before its connection
  // is cut.
  std::chrono::milliseconds stepLimit{2000};
};

struct OnlinePlayer {
  std::string playerId;  // bare address
  std::string name;      // nickname
};

struct ClientEvent {
  enum class Kind {
    SignedIn,           // logged in; presence sent
    SignInFailed,       // `text` says why; the client tries again by itself
    ConnectionLost,     // the server went away; a room held is gone
    RoomConnected,      // we are in `room`
    RoomError,          // `room` refused or failed: `text`
    PeerConnected,      // `participant` (ROOM/nick) joined `room`; `name`
    PeersDisconnected,  // the participant left `room`
    Payload,            // `text` from the participant of `room`
    Invitation,         // to `room` from `sender` (full address), `name`
    AutomatchWaiting,   // no one else waits yet; we wait to be invited
    SendFailed,         // `text` was not sent (no room, or not connected)
    ScoreSubmitted,     // `ok`
    BoardLoaded,        // `ok`, `board`
    Dropped,            // a stanza was refused: `text` says why (for the log)
  };
  Kind kind;
  std::string room{}, participant{}, sender{}, name{}, text{};
  bool ok = false;
  std::vector<BoardEntry> board{};
};

class Client {
 public:
  explicit Client(ClientConfig config);
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Starts signing in (registering first when no account is stored). Does
  // nothing while signed in or already trying; after a failure it retries now.
  void signIn();
  // One non-blocking pass; the events since the last step.
  std::vector<ClientEvent> step();

  bool signedIn() const { return phase_ == Phase::Online; }
  // The bare address of our account, empty before the first registration.
  const std::string& playerId() const { return login_; }
  const std::string& nickname() const { return config_.nickname; }
  void setNickname(const std::string& nickname);
  // Who else is signed in, by the players room; in the order they appeared.
  std::vector<OnlinePlayer> onlinePlayers() const;

  // Opens a room and invites the player (a bare address).
  void createRoomWith(const std::string& playerId);
  // Pairs us with the player who has waited longest, or waits.
  void automatch();
  // Joins a room we were invited to.
  void joinRoom(const std::string& roomId);
  // Leaves the room (and stops waiting for an automatch).
  void leaveRoom();
  const std::string& roomId() const { return room_; }
  const std::string& participantId() const { return participant_; }
  // Sends a payload to the room's other player, in order. False (and a
  // SendFailed event) when there is no room or no connection.
  bool send(const std::string& payload);

  // The leaderboard `board`: our own score (the server keeps one row per
  // player, ours by our authenticated address), and its best ten rows.
  void submitScore(const std::string& board, std::int64_t score);
  void loadBoard(const std::string& board);

  // Tests only: queues a raw stanza as it stands.
  void sendRawForTesting(const std::string& xml);

 private:
  enum class Phase { Idle, Registering, LoggingIn, Online, Waiting };
  using Reply = std::function<void(xmpp_stanza_t* reply)>;  // null: no answer came

  static void onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int error, xmpp_stream_error_t* stream,
                           void* self);
  static int onStanza(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static int onPresence(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static int onFeatures(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static int onTlsProceed(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static int onIqReply(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* self);
  static void onLibraryLog(void* self, xmpp_log_level_t level, const char* area, const char* msg);

  void freshConnection();
  void startAttempt();
  void startRegistration();
  void startLogin();
  void sendRegistration();
  void afterDisconnect();
  void handle(const Incoming& in);
  void onRoomCreated();
  void request(const std::string& id, const std::string& xml, Reply reply);
  void failPendingRequests();
  void sendXml(const std::string& xml);
  void emit(ClientEvent event) { events_.push_back(std::move(event)); }
  void joinRoomAs(const std::string& roomId);
  bool loadAccount();
  bool saveAccount();
  std::string nextId();
  ReaderView view() const;

  ClientConfig config_;
  bool loopback_ = true;
  std::string host_;
  unsigned short port_ = 5222;
  xmpp_log_t logger_{};
  StepWatchdog watchdog_;
  xmpp_ctx_t* ctx_ = nullptr;
  xmpp_conn_t* conn_ = nullptr;

  Phase phase_ = Phase::Idle;
  bool connected_ = false;     // the library reported CONNECT for this attempt
  bool registered_ = false;    // a registration just succeeded: log in next
  bool authRefused_ = false;   // the library logged a refused login
  bool handlersAdded_ = false;
  bool disconnected_ = false;      // the library reported a disconnect: acted on in step()
  std::string afterDisconnectReason_;
  std::string registrationProblem_;
  int registrationTries_ = 0;
  std::chrono::steady_clock::time_point retryAt_{};
  std::chrono::milliseconds backoff_{250};

  std::string login_;      // bare address
  std::string password_;   // SECRET: never logged or shown
  std::string resource_;
  std::string pendingUser_;  // the name being registered

  std::string room_, ownOccupant_, participant_;
  std::string invitee_;         // whom the room we create is for
  std::string matchedWith_;     // the automatch partner whose invitation we take
  bool automatchWaiting_ = false;
  std::vector<std::pair<std::string, OnlinePlayer>> players_;  // occupant -> player

  std::map<std::string, Reply> pending_;
  unsigned long nextId_ = 1;
  std::vector<ClientEvent> events_;
};

// The players room of a domain ("everyone@players.localhost").
std::string playersRoomOf(const std::string& domain);

}  // namespace services::online
