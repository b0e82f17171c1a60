#pragma once
// The lobby's connection to the online server: one XMPP account per lobby
// user name, on a connection of its own (the games service keeps its own
// account and connection, which nothing here touches). Stepped once a frame
// from the game thread; nothing blocks, and every result comes back as an
// event of the next steps, never from inside the library's handlers.
//
//   transport->connect({.account = accountOf("Dana"), .password = p, .registerFirst = true});
//   for (auto& event : transport->step()) ...   // once a frame
//
// User name = account. A user name is the account's node, hex-encoded
// (accountOf), so case, spaces and any other character survive and no two
// names share an account. The lobby room is one persistent, non-anonymous
// room that the server creates and owns before anyone joins
// (server/prosody/mod_voxa_lobby.lua); its occupants are the online users,
// known by their real addresses, never by the nicknames they choose.
//
// Private chat: a chat message to the recipient's bare address whose body
// is the message text unchanged. The sender reported is the account of the
// server-stamped `from`; a message from anything but a lobby account of our
// own domain is dropped.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace services::cloud {

// The account node of a user name: "u" and the name's bytes in lower-case
// hex ("Dana" -> "u44616e61"). The prefix keeps lobby accounts apart from
// the games service's ("v...").
std::string accountOf(std::string_view userName);
// The user name of an account node; no value for a node that is not a
// lobby account (no "u", odd length, a digit that is not lower-case hex, an
// empty name).
std::optional<std::string> userNameOf(std::string_view node);

// The longest message text sent or accepted (bytes).
inline constexpr std::size_t kMaxMessageBytes = 4096;

struct TransportConfig {
  std::string server = "127.0.0.1:5222";  // host[:port]
  std::string domain = "localhost";       // the server's XMPP domain
  std::string trustedCertificate;         // CA file for TLS off loopback, optional
  bool requireTls = false;                // TLS even to a loopback address
  // The longest one step may block (a TLS handshake) before its connection
  // is cut (services/online/step_watchdog.h).
  std::chrono::milliseconds stepLimit{2000};
};

// The lobby room of a domain ("tamers@lobby.localhost").
std::string lobbyRoomOf(const std::string& domain);

struct Credentials {
  std::string account;   // the node (accountOf)
  std::string password;  // SECRET: never logged or shown
  // Register the account (in-band) before logging in.
  bool registerFirst = false;
};

struct TransportEvent {
  enum class Kind {
    Registered,          // the server accepted the registration
    RegistrationTaken,   // the account exists already: the name is in use
    Connected,           // logged in; presence sent
    ConnectFailed,       // no connection came up (`text` says why); `refused` when the server refused the
                         // login, or the registration (a name it takes from nobody)
    Disconnected,        // the connection ended; `requested` when disconnect() asked for it
    LobbyJoined,         // the answer to subscribeLobby: `ok`
    OnlineUsers,         // the answer to requestOnlineUsers: `accounts`
    PrivateMessage,      // `from` (the sender's account node, as the server stamped it), `text`
    SendDone,            // the answer to sendPrivate: `ok`
    Dropped,             // an incoming stanza was refused: `text` says why (for the log)
  };
  Kind kind;
  bool ok = false;
  bool refused = false;
  bool requested = false;
  std::string from{}, text{};
  std::vector<std::string> accounts{};
};

class LobbyTransport {
 public:
  virtual ~LobbyTransport() = default;
  // Starts connecting (registering first when asked). A connection that is
  // up or under way is dropped first, silently: no event comes of it.
  virtual void connect(const Credentials& credentials) = 0;
  // Ends the connection; the next steps report Disconnected with
  // `requested`. Nothing happens when there is none.
  virtual void disconnect() = 0;
  virtual bool connected() const = 0;
  // Joins the lobby room; the answer is a LobbyJoined event. Without a
  // connection: nothing, and no answer.
  virtual void subscribeLobby() = 0;
  // Asks for the lobby room's occupants; the answer (an OnlineUsers event)
  // comes once the server has answered a round trip, never from what was
  // known before. Without a connection, or outside the room: no answer.
  virtual void requestOnlineUsers() = 0;
  // Sends a chat message to the account; a SendDone event follows. Without
  // a connection: nothing, and no answer.
  virtual void sendPrivate(const std::string& account, const std::string& text) = 0;
  // Asks the server to destroy a room of ours; no answer.
  virtual void deleteRoom(const std::string& roomId) = 0;
  // One non-blocking pass; the events since the last step.
  virtual std::vector<TransportEvent> step() = 0;
};

// The transport on the online server (libstrophe).
std::unique_ptr<LobbyTransport> makeXmppLobbyTransport(TransportConfig config);

}  // namespace services::cloud
