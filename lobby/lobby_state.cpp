#include "lobby/lobby_state.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/events.h"
#include "lobby/cloud_client.h"
#include "lobby/private_chat_receiver.h"
#include "engine/storage/storage.h"
#include "save/save_stores.h"

namespace lobby {
namespace {

// Must stay the same entry that the menu's erase clears.
constexpr int kSavedUserNameEntry = 7;

LobbyState state;
NameClaim claim;
double claimDeadline = 0;
// A claim that a previous run left under way, to be made again by the first
// connection attempt of this one.
bool resumeClaim = false;
// The reconnect schedule: the next attempt's time, and the back-off that
// the next connection error adds (0 until the first error).
std::optional<double> attemptAt;
double delayMs = 0;

void logLine(const std::string& line) { engine::print("LOBBY " + line); }

double now() { return engine::runtime::getTimer(); }

// Anything but a string, such as the null value an erase stores, counts as no name.
std::string savedUserName() {
  const auto value = save::getNewNewSaveArray(kSavedUserNameEntry);
  return value.is_string() ? value.get<std::string>() : std::string();
}

void endClaim(NameClaimState outcome, const char* message) {
  claim.state = outcome;
  claim.message = message ? message : "";
}

// The connect result as the client reports it: a claim under way learns its
// outcome first, then connectDone hears the result.
void onConnectResult(int result) {
  const bool claiming = claim.state == NameClaimState::Waiting;
  if (result == kResultSuccess) {
    state.USER_NAME = cloudClient.connectedName();
    if (claiming && state.USER_NAME == claim.name) {
      // The server has the name: only now is it the saved one. It is on
      // disk before the account stops being pending, so a copy ended in
      // between finishes the claim at its next start.
      save::setNewNewSaveArray(kSavedUserNameEntry, claim.name);
      engine::storage::flushPendingWrites();
      endClaim(NameClaimState::Accepted, nullptr);
    }
    if (state.USER_NAME == savedUserName()) cloudClient.settleAccount(state.USER_NAME);
  } else if (claiming) {
    endClaim(result == kResultNameTaken ? NameClaimState::Taken : NameClaimState::Failed,
             result == kResultNameTaken ? kNameTakenMessage : kNameNoAnswerMessage);
    // The old name (if any) connects again, as after any error.
    if (result != kResultConnectionError) startUpConnectCloudClient();
  } else if (result == kResultLoginRefused) {
    logLine("CONNECT: the login was refused; not retrying");
  }
  connectDone(result);
}

}  // namespace

LobbyState& lobbyState() { return state; }

void resetLobbyState() {
  state = LobbyState{};
  claim = NameClaim{};
  resumeClaim = false;
  attemptAt.reset();
  delayMs = 0;
  resetReceiver();
}

void setUpLobbyConnection(LobbyConnectionConfig config, std::unique_ptr<services::cloud::LobbyTransport> transport) {
  cloudClient.setTransport(transport ? std::move(transport)
                                     : services::cloud::makeXmppLobbyTransport(std::move(config.transport)));
  cloudClient.setAccountFile(std::move(config.accountFile));
  cloudClient.setListeners({.connectDone = onConnectResult,
                            .onSubscribeLobbyDone = onSubscribeLobbyDone,
                            .onGetOnlineUsersDone = onGetOnlineUsersDone,
                            .onPrivateChatReceived = onPrivateChatReceived,
                            .onSendPrivateChatDone = onSendPrivateChatDone});
  resetLobbyState();
  // A name a player could register would let that player send notices.
  const bool reserved = std::any_of(config.operatorName.begin(), config.operatorName.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x80 && !std::isalnum(b) && b != ' ';
  });
  if (!config.operatorName.empty() && !reserved) {
    logLine("CONFIG: the operator name must hold a character no user name may hold; notices are off");
    config.operatorName.clear();
  }
  setOperatorName(config.operatorName);
  // A run that ended while it claimed a name: the claim is finished now
  // (the password was kept before the registration left).
  if (const auto pending = cloudClient.pendingClaim()) {
    logLine("CONNECT: finishing the claim of the user name " + *pending);
    claimUserName(*pending);
    resumeClaim = true;
  }
}

// Connecting -------------------------------------------------------------------

void startUpConnectCloudClient() {
  // A time already set is kept, so repeated calls cannot push the attempt further away.
  if (cloudClient.isConnected() || cloudClient.isConnecting() || attemptAt) return;
  attemptAt = now() + delayMs;
}

void connectCloudClient() {
  attemptAt.reset();
  if (claim.state == NameClaimState::Waiting) {
    claimDeadline = now() + kNameClaimTimeoutMs;
    cloudClient.connectAs(claim.name, /*claiming=*/true);
    return;
  }
  const std::string name = savedUserName();
  if (name.empty()) {
    state.USER_NAME.clear();
    return;
  }
  cloudClient.connectAs(name);
}

// Only records the claim; connectCloudClient has to run to try it. The deadline set here makes the
// claim fail even if that never happens.
void claimUserName(const std::string& name) {
  claim = NameClaim{.state = NameClaimState::Waiting, .name = name};
  claimDeadline = now() + kNameClaimTimeoutMs;
}

const NameClaim& nameClaim() { return claim; }

void eraseLobbyLists() {
  state.CHATS.clear();
  state.INVITES.clear();
  state.keepTrack = 0;
  claim = NameClaim{};
  resumeClaim = false;
  // A claim left under way is given up: its name is not made the player's
  // at a later start (its password stays, so it can be claimed again).
  cloudClient.settleAccounts();
}

double reconnectDelayMs() { return delayMs; }

void runLobbyConnection() {
  if (claim.state == NameClaimState::Waiting && now() >= claimDeadline) {
    logLine("CONNECT: no answer for the user name " + claim.name);
    endClaim(NameClaimState::Failed, kNameNoAnswerMessage);
    cloudClient.disconnect();
    startUpConnectCloudClient();
  }
  if (!attemptAt || now() < *attemptAt) return;
  attemptAt.reset();
  if (resumeClaim && claim.state == NameClaimState::Waiting) {
    resumeClaim = false;
    connectCloudClient();
    return;
  }
  const std::string name = savedUserName();
  if (!name.empty()) cloudClient.connectAs(name);
}

// Listeners --------------------------------------------------------------------

void connectDone(int result) {
  if (result == kResultSuccess) {
    delayMs = 0;
    cloudClient.subscribeLobby();
  } else if (result == kResultConnectionError) {
    // Successive errors wait the first delay, then 2, 4 and 8 times it, up to the longest; a
    // success sets it back to 0.
    delayMs = delayMs == 0 ? kFirstReconnectDelayMs : std::min(delayMs * 2, kLongestReconnectDelayMs);
    startUpConnectCloudClient();
  }
}

void onSubscribeLobbyDone(int) { state.lobbySubscribed = true; }

void onGetOnlineUsersDone(int, const std::vector<std::string>& names) {
  state.USER_NAMES = names;
  state.USER_TABLE = names;
  state.onlineUsersReceived = true;
}

void saveToLIVECHAT(const std::string& username, const std::string& message) {
  // The oldest lines fall off the front at the limit. liveChatFiled keeps rising even then, so it
  // still shows that a line arrived when the size no longer changes.
  state.LIVECHAT.push_back({username, message});
  while (state.LIVECHAT.size() > kMaxLiveChatLines) state.LIVECHAT.pop_front();
  ++state.liveChatFiled;
}

// Names must match exactly. The pointer leads into CHATS itself, so it must not be kept past
// eraseLobbyLists or resetLobbyState.
Conversation* findConversation(const std::string& partner) {
  for (auto& conversation : state.CHATS) {
    if (conversation.partner == partner) return &conversation;
  }
  return nullptr;
}

}  // namespace lobby
