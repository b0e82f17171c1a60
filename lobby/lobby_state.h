#pragma once
// The lobby's connection layer and the values and lists its screens, the
// private-chat receiver and the banners share. Everything here lives in
// memory for one run and starts empty at every launch; only the accepted
// user name (general entry 7) is saved, and only once the server took it.
//
// Start-up (app/startup.cpp): setUpCloudClient, then setUpLobbyConnection,
// then startUpConnectCloudClient once. The client is stepped every frame by
// cloudClientLoop, inside and outside the lobby.
//
// Connection results: connectDone(0) subscribes to the lobby; connectDone(5)
// (a connection error, never the lobby's own disconnect) reconnects from the
// game loop after a back-off of 0.25 s doubling to 30 s, without limit; any
// other result changes nothing (a refused login is logged once and not
// retried).
//
// For the lobby's screens:
//   - requests and sends: cloudClient.requestOnlineUsers(),
//     cloudClient.sendPrivateChat(name, text), cloudClient.disconnect(),
//     cloudClient.deleteRoom(ROOM_ID) (cloud_client.h); the texts to send
//     are made by private_chat_message.h (groupChatMessage,
//     privateChatMessage, which writes the body's keys in the safe order);
//     the invitation's YES sends through inviteToBattle
//     (private_chat_receiver.h), which remembers it for the answer.
//   - names and texts: refuse what isCleanText (lobby_text.h) refuses, with
//     the screen's own message for a refused name or text.
//   - the user-name YES: claimUserName instead of writing entry 7, and wait
//     on nameClaim() (below); Erase Username: eraseLobbyLists().
//   - a conversation is reached by its partner: findConversation(partner);
//     the inbox's row label and the reply's recipient are
//     Conversation::partner, never a cut of `username`.
//   - redraw on change: compare liveChatFiled and Conversation::filed (the
//     lists are capped, so their sizes stop growing).
//   - noNotify and moreThanOneGroupChat are battle::runFlags() (the banners
//     read them there).
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/cloud/lobby_transport.h"

namespace lobby {

// One line of the group chat, as received.
struct GroupChatLine {
  std::string username;  // the sender's user name (as the server stamped it)
  std::string message;   // the text as received
};

// A battle invitation received in this run.
struct BattleInvite {
  std::string username;  // the inviting user's name
  nlohmann::json prop;   // the invitation id, stored as received
};

// One message of a private conversation.
struct ConversationEntry {
  std::string user;     // the `name` of the message that brought it (as written, not trusted)
  std::string message;  // the display text: the writer's name, ": " and the text
};

// A private conversation. It is found by its partner, exactly, everywhere
// (the receiver's filing, the inbox's label, the reply's recipient): two
// names joined without a separator are ambiguous ("a" + "ba" = "ab" + "a"),
// so `username` is only the name the conversation was created under and is
// never searched or cut apart.
struct Conversation {
  std::string username;  // the `name` of the first message filed into it
  std::string partner;   // the other user's name: the inbox's row label and the reply's recipient
  // The newest kMaxConversationMessages, oldest first; older ones go.
  std::deque<ConversationEntry> messages;
  // How many messages were ever filed into it: a screen that redraws on
  // change compares this, not messages.size(), which stops growing at the cap.
  std::uint64_t filed = 0;
};

// Caps, so that no peer can grow the lists without bound.
inline constexpr std::size_t kMaxLiveChatLines = 500;
inline constexpr std::size_t kMaxConversationMessages = 200;
inline constexpr std::size_t kMaxInvitesPerSender = 3;

// The shared values and lists (names as the lobby's screens use them).
struct LobbyState {
  // This player's user name at the service: the name of the connection that
  // is up, or of the last one; empty until one is made (and after the name
  // is erased).
  std::string USER_NAME;
  // A cloud room this player is in; no lobby flow joins one.
  std::string ROOM_ID;
  // The user names of the last online-user answer (empty before the first).
  std::vector<std::string> USER_NAMES;
  // The same list; no value before the first answer.
  std::optional<std::vector<std::string>> USER_TABLE;
  // An online-user answer has arrived since the flag was last cleared.
  bool onlineUsersReceived = false;
  // The client has answered the lobby subscription (once true, stays true).
  bool lobbySubscribed = false;
  // Battle invitations by slot number from 1, with gaps: a withdrawn one
  // leaves its slot empty (absent) and no slot is reused.
  std::map<int, BattleInvite> INVITES;
  // The number of invitations filed; the next goes into slot keepTrack + 1.
  int keepTrack = 0;
  // Private conversations in the order they were created.
  std::vector<Conversation> CHATS;
  // The group-chat log, the newest kMaxLiveChatLines in order of arrival.
  std::deque<GroupChatLine> LIVECHAT;
  // How many lines were ever filed into LIVECHAT (compare this to notice a
  // new line: LIVECHAT's size stops growing at the cap).
  std::uint64_t liveChatFiled = 0;
};

LobbyState& lobbyState();

// --- start-up ---

struct LobbyConnectionConfig {
  services::cloud::TransportConfig transport;
  // Where the accounts' passwords are kept ("lobbyAccounts.json").
  std::filesystem::path accountFile;
  // The only sender whose `dev` notices are shown. It must hold a character
  // that no player's name may hold (the server refuses to register such
  // names), else it is ignored with a console line; empty: no notices.
  std::string operatorName;
};
// Gives cloudClient its transport (the online server's unless one is given,
// as tests do) and account file, registers the lobby's listeners with it and
// gives every value above its start value.
void setUpLobbyConnection(LobbyConnectionConfig config,
                          std::unique_ptr<services::cloud::LobbyTransport> transport = nullptr);
// Every value above back to its start value (no connection is touched).
void resetLobbyState();

// --- connecting ---

// Connects under the saved user name (general entry 7) when there is one;
// with none the client stays unconnected. Called at start-up, by
// connectDone after a connection error and by the players list's Refresh:
// the attempt is made from the game loop, after the back-off in force
// (none for the first), and a call while an attempt is under way or
// scheduled changes nothing.
void startUpConnectCloudClient();
// Connects after the user name changed: under the name claimed with
// claimUserName (registering it), else under the saved name, else not at
// all (the name was erased: USER_NAME becomes empty).
void connectCloudClient();

// The user-name flow. XMPP cannot test a name without registering it, so
// the screen checks USER_NAMES first and then, on YES, claims the name
// instead of storing it: claimUserName(name), disconnect, 150 ms later
// delete the room, 450 ms later connectCloudClient(). The next
// connectCloudClient registers the name; the claim then ends in one of:
//   Accepted  the server took it: entry 7 holds it, USER_NAME is it
//   Taken     "Username Already In Use" (back to the user-name screen)
//   Failed    "Connection Error": no answer within kNameClaimTimeoutMs, or
//             no connection; nothing is stored
// A screen waits for the state to leave Waiting, frame by frame.
//
// A run that ends while a claim is under way (the password is kept before
// the registration leaves, cloud_client.h) has it finished at the next
// start: setUpLobbyConnection makes the claim again, and the first
// connection attempt connects under it; the outcome is saved as above.
// Erasing the user name gives such a claim up.
enum class NameClaimState { None, Waiting, Accepted, Taken, Failed };
struct NameClaim {
  NameClaimState state = NameClaimState::None;
  std::string name;
  std::string message;  // the user-name screen's message for Taken and Failed
};
inline constexpr double kNameClaimTimeoutMs = 10000;
inline constexpr const char* kNameTakenMessage = "Username Already In Use";
inline constexpr const char* kNameNoAnswerMessage = "Connection Error";
void claimUserName(const std::string& name);
const NameClaim& nameClaim();

// Erasing the user name: CHATS and INVITES emptied, keepTrack 0, any claim
// forgotten. LIVECHAT, USER_NAMES and USER_TABLE stay. (The screen clears
// entry 7 and runs the disconnect, room deletion and connectCloudClient.)
void eraseLobbyLists();

// The back-off before the next reconnect (0.25 s after the first error,
// doubling to 30 s; back to 0.25 s after a success).
double reconnectDelayMs();
inline constexpr double kFirstReconnectDelayMs = 250;
inline constexpr double kLongestReconnectDelayMs = 30000;

// --- the client's listeners ---

// 0: subscribe to the lobby; 5: startUpConnectCloudClient(); else nothing.
void connectDone(int result);
// lobbySubscribed := true, whatever the result.
void onSubscribeLobbyDone(int result);
// USER_NAMES and USER_TABLE := names; onlineUsersReceived := true.
void onGetOnlineUsersDone(int result, const std::vector<std::string>& names);
// Appends a line to LIVECHAT (the oldest goes past the cap).
void saveToLIVECHAT(const std::string& username, const std::string& message);

// The conversation whose partner is exactly this name, or null.
Conversation* findConversation(const std::string& partner);

// The run's schedule: makes a reconnect that fell due (cloudClientLoop
// calls it after the client's step, never from inside a listener).
void runLobbyConnection();

}  // namespace lobby
