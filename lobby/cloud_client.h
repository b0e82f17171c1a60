#pragma once
// cloudClient: the multiplayer cloud client of the online lobby, made while
// the app loads with the service's application key and signing secret, and
// stepped every frame for the whole run by cloudClientLoop.
//
// It speaks to the lobby in user names and result codes; underneath, each
// user name is an account of its own on the online server
// (services/cloud/lobby_transport.h), on a connection of its own: the games
// service's account and connection are never touched by anything here.
//
// Accounts: the first connection under a user name registers its account,
// with a random password kept in "lobbyAccounts.json" in the documents
// folder (mode 0600, written through the save layer), never logged. A later
// connection under the same name logs in with it.
//
// The password is on disk before the registration leaves, marked pending
// until the lobby settles it (settleAccount, once the name is saved as its
// own): a copy ended at any point of a claim still knows the password of an
// account the server may have made. A connection under a name whose entry
// is pending logs in with it, and registers afresh when the server refuses
// that password (the registration never arrived); pendingClaim tells the
// next start which claim was under way.
//
// Listeners (set by the lobby, lobby/lobby_state.h) are called only from
// process(), on the game thread. A request or send made while not connected
// has no effect: no listener is called for it.
//
// SECRET: the application key and the signing secret are credentials. The
// client keeps them to itself; nothing here prints, logs or returns them.
// (The online server authenticates each account by its own password; the
// key and secret identify the app and are only held.)
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/cloud/lobby_transport.h"

namespace lobby {

inline constexpr const char* kNotConnected = "not connected";

// Result codes of the client.
inline constexpr int kResultSuccess = 0;
inline constexpr int kResultLoginRefused = 3;      // the server refused the stored password: reported once
inline constexpr int kResultNameTaken = 4;         // registering the name found its account taken
inline constexpr int kResultConnectionError = 5;   // no connection, or the connection broke
inline constexpr int kResultMessageRefused = 6;    // a send refused before it left (too long, not text)

// The listeners of the client, as the lobby registers them.
struct CloudListeners {
  std::function<void(int result)> connectDone;
  std::function<void(int result)> onSubscribeLobbyDone;
  std::function<void(int result, const std::vector<std::string>& names)> onGetOnlineUsersDone;
  std::function<void(const std::string& sender, const std::string& text)> onPrivateChatReceived;
  std::function<void(int result)> onSendPrivateChatDone;
};

class CloudClient {
 public:
  CloudClient();
  ~CloudClient();
  CloudClient(CloudClient&&) noexcept;
  CloudClient& operator=(CloudClient&&) noexcept;

  // Takes the credentials; connects nowhere.
  void init(std::string applicationKey, std::string signingSecret);
  bool isInitialised() const { return initialised_; }
  // Both credentials were given (the settings may leave them empty).
  bool hasCredentials() const { return !applicationKey_.empty() && !signingSecret_.empty(); }
  // Whether these are the credentials it holds; tells nothing else.
  bool holdsCredentials(std::string_view applicationKey, std::string_view signingSecret) const;

  // Where it connects and where it keeps the accounts' passwords. Without a
  // transport (the state after init) the client stays inert.
  void setTransport(std::unique_ptr<services::cloud::LobbyTransport> transport);
  void setAccountFile(std::filesystem::path file) { accountFile_ = std::move(file); }
  void setListeners(CloudListeners listeners) { listeners_ = std::move(listeners); }

  // Connects under the user name: logs in with its stored password, or
  // registers its account first when none is stored. The outcome goes to
  // connectDone: 0 connected, 4 the name is taken (the account exists and
  // is not ours), 3 the stored password was refused, 5 a connection error.
  // A connection that is up is ended first, as the lobby's own disconnect.
  // `claiming`: the player is taking the name (the user-name screen): a
  // stored password that the server refuses is replaced by a registration.
  void connectAs(const std::string& userName, bool claiming = false);
  // Whether an account for the name is stored here (its password is known).
  bool hasAccountFor(const std::string& userName) const;
  // The user name whose registration was under way and never settled (at
  // most one), if any.
  std::optional<std::string> pendingClaim() const;
  // The name's account is the player's for good: its entry is no longer
  // pending. settleAccounts does this for every entry (the name is erased).
  void settleAccount(const std::string& userName);
  void settleAccounts();

  bool isConnected() const;
  // A connection (or a registration) is under way.
  bool isConnecting() const { return connecting_; }
  // The user name of the connection that is up; empty otherwise.
  const std::string& connectedName() const;
  std::string connectionState() const;

  // --- the operations the lobby calls ---
  // Joins the lobby; the answer comes to onSubscribeLobbyDone.
  void subscribeLobby();
  // The answer comes to onGetOnlineUsersDone with the user names of every
  // user in the lobby, this player's own included.
  void requestOnlineUsers();
  // Sends the text unchanged to the user; it reaches their
  // onPrivateChatReceived with our user name as the sender (also when the
  // recipient is ourselves). The result comes to onSendPrivateChatDone: 0,
  // or 6 for a text over 4 KiB or not valid UTF-8 (nothing is sent then).
  void sendPrivateChat(const std::string& userName, const std::string& text);
  // The lobby's own disconnect: connectDone hears nothing of it (it is no
  // connection error), so nothing reconnects under the old name.
  void disconnect();
  // Asks the server to delete the room; an empty id does nothing.
  void deleteRoom(const std::string& roomId);

  // Processes pending traffic and calls the listeners.
  void process();
  // How many polls it has had (one per frame once the loop is installed).
  std::uint64_t pollCount() const { return polls_; }

 private:
  struct StoredAccount {
    std::string password;
    bool pending = false;
  };
  void handle(const services::cloud::TransportEvent& event);
  void startRegistration();
  // Rewrites the account file: the name's entry replaced by this one (none
  // for an empty password); a pending entry leaves every other one settled.
  bool storeAccount(const std::string& userName, const std::string& password, bool pending = false);
  std::optional<StoredAccount> storedAccount(const std::string& userName) const;
  bool rewriteAccounts(const std::function<void(nlohmann::json& accounts)>& change);
  nlohmann::json readAccounts() const;

  std::string applicationKey_;
  std::string signingSecret_;
  bool initialised_ = false;
  std::uint64_t polls_ = 0;
  std::unique_ptr<services::cloud::LobbyTransport> transport_;
  std::filesystem::path accountFile_;
  CloudListeners listeners_;
  std::string wantedName_;      // the name of the connection being made or up
  std::string connectedName_;   // the name of the connection that is up
  bool registering_ = false;
  bool connecting_ = false;
  // The login under way uses a pending password: a refusal means the
  // registration never arrived, and the name is registered afresh.
  bool registerIfRefused_ = false;
  // A connect result to report at the next process() (never from inside a
  // call of the lobby's).
  std::optional<int> deferredResult_;
};

// The one client of the run.
extern CloudClient cloudClient;

// The per-frame listener: lets cloudClient process its traffic, then runs
// the lobby's reconnect schedule (lobby_state.h).
void cloudClientLoop();

// Start-up: makes cloudClient afresh with the credentials and installs
// cloudClientLoop as a per-frame listener for the rest of the run (a second
// set-up replaces the listener of the first). The client stays inert until
// a transport is given (lobby_state.h's setUpLobbyConnection does).
void setUpCloudClient(std::string applicationKey, std::string signingSecret);

}  // namespace lobby
