/*
 * Takes each decoded message apart key by key and passes every part to its own handler, which
 * changes the lobby state, raises a banner or calls the games service. Two exchanges span several
 * messages: inviteToBattle remembers whom we asked, and a later gamesUserID from that same sender
 * opens the room; in the other direction a getGamesPlayerID is answered at once, or by a per-frame
 * step when our id is not known yet. The pending invitation, the answer times and the waits live
 * in file-level variables shared by these handlers until resetReceiver clears them.
 */
#include "lobby/private_chat_receiver.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "battle/banners.h"
#include "battle/games_service.h"
#include "battle/run_flags.h"
#include "engine/core/log.h"
#include "engine/input/events.h"
#include "lobby/chat_kit.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby_state.h"
#include "lobby/lobby_text.h"
#include "lobby/private_chat_message.h"
#include "services/online/jid.h"

namespace lobby {
namespace {

// Empty until set, and while it is empty no sender's dev notice is shown.
std::string operatorName;
std::string pendingInvitee;
// Timer value in ms; it means something only while pendingInvitee is not empty.
double invitedAt = 0;
// When each sender's player-id request was last taken up.
std::map<std::string, double> answeredAt;

// A player-id request waiting for our games-service id.
struct PlayerIdWait {
  std::string sender;
  int framesWithout = 0;
};
std::vector<PlayerIdWait> waits;
// One listener serves all waits; 0 means none is attached.
engine::ListenerId waitListener = 0;

void logLine(const std::string& line) { engine::print("LOBBY " + line); }

double now() { return engine::runtime::getTimer(); }

void sendPlayerId(const std::string& to) {
  logLine("PLAYERID: answering " + to);
  cloudClient.sendPrivateChat(to, playerIdReply(battle::gamesService.userID));
}

// Once a frame while waits run: the first frame with the id answers them.
void stepWaits() {
  // The id is tested before the count, so a wait is still answered on its last frame. With a limit
  // of 70, the 71st frame without an id drops it.
  std::erase_if(waits, [](PlayerIdWait& wait) {
    if (!battle::gamesService.userID.empty()) {
      sendPlayerId(wait.sender);
      return true;
    }
    if (++wait.framesWithout > kPlayerIdWaitFrames) {
      battle::gamesService.addText("GAMES PLAYERID: the games-service user id was not found");
      return true;
    }
    return false;
  });
  // The listener comes off with the last wait, and the 0 lets the next request attach a new one.
  if (waits.empty()) {
    engine::runtime::removeListener(waitListener);
    waitListener = 0;
  }
}

void answerPlayerIdRequest(const std::string& sender) {
  const double t = now();
  // What stays in the map is exactly the senders still inside the interval, so a plain lookup
  // decides below and the map does not keep old names. An entry from 1000 still blocks at 5999 and
  // is gone at 6000.
  std::erase_if(answeredAt, [t](const auto& entry) { return t - entry.second >= kPlayerIdAnswerIntervalMs; });
  const bool waiting = std::any_of(waits.begin(), waits.end(), [&](const auto& w) { return w.sender == sender; });
  if (answeredAt.contains(sender) || waiting) {
    logLine("PLAYERID: not answering " + sender + " again so soon");
    return;
  }
  // Stamped when the request is taken up, not when the id goes out, so the time spent waiting
  // counts towards the interval.
  answeredAt[sender] = t;
  if (!battle::gamesService.userID.empty()) {
    sendPlayerId(sender);
    return;
  }
  battle::gamesService.getPlayerInfo();
  waits.push_back({sender});
  if (waitListener == 0) waitListener = engine::runtime::addEnterFrameListener([](const engine::FrameEvent&) { stepWaits(); });
}

void openInvitedRoom(const std::string& sender, const std::string& playerId) {
  // The time limit is applied here, when an answer comes in; no timer clears the invitation.
  if (!pendingInvitee.empty() && now() - invitedAt > kBattleInvitationPendingMs) pendingInvitee.clear();
  if (pendingInvitee.empty() || sender != pendingInvitee) {
    logLine("PLAYERID: ignored a player id from " + sender + ", who has no invitation of ours");
    return;
  }
  // An unusable id leaves the invitation pending, so a later good answer from the same player can
  // still open the room.
  if (playerId.empty() || !isCleanText(playerId)) {
    logLine("PLAYERID: ignored a player id that is no text");
    return;
  }
  // Cleared before the room is created, so a repeated answer finds no invitation.
  pendingInvitee.clear();
  battle::gamesService.createRoom({.playerIds = {playerId}});
}

void withdrawInvite(LobbyState& s, const std::string& sender) {
  for (auto it = s.INVITES.begin(); it != s.INVITES.end(); ++it) {
    if (it->second.username == sender) {
      s.INVITES.erase(it);
      // One withdrawal takes back one invitation, even when the sender has several; the loop must
      // also stop here because the erase ends the iterator's validity.
      break;
    }
  }
  battle::createNotification2(sender + "  :Removed Battle Invite");
}

void fileInvite(LobbyState& s, const std::string& sender, const nlohmann::json& prop) {
  if (sender == s.USER_NAME) return;
  const auto held = std::count_if(s.INVITES.begin(), s.INVITES.end(),
                                  [&](const auto& slot) { return slot.second.username == sender; });
  if (static_cast<std::size_t>(held) >= kMaxInvitesPerSender) {
    logLine("INVITE: " + sender + " holds enough invitations already");
    return;
  }
  // Counted up first, so the new invitation goes under the next number.
  ++s.keepTrack;
  s.INVITES[s.keepTrack] = {sender, prop};
  battle::createNotification2("Battle Invite From Tamer: " + sender);
}

// A peer's text cut to what the game's own box could have sent: a longer
// one comes from no copy of the game, and every line costs its layout.
std::string cutToSendable(const std::string& text, std::size_t longest, const char* what) {
  if (text.size() <= longest) return text;
  logLine(std::string(what) + ": cut a text of " + std::to_string(text.size()) + " bytes to " +
          std::to_string(longest));
  return services::online::cutUtf8(text, longest);
}

void fileGroupChat(LobbyState& s, const std::string& sender, const std::string& received) {
  // Cut first, so that the check below judges the very text that is stored.
  const std::string line = cutToSendable(received, kLongestReceivedChatText, "CHAT");
  if (!isCleanText(line)) {
    logLine("CHAT: dropped a line that is no clean text");
    return;
  }
  saveToLIVECHAT(sender, line);
  if (sender == s.USER_NAME) return;
  // A reference, so the increment stays in the run flags and the banner shows the new total.
  auto& count = battle::runFlags().moreThanOneGroupChat;
  ++count;
  battle::createNotification4("New Group Chat Message", count);
}

void filePrivateChat(LobbyState& s, const std::string& sender, const PrivateChatBody& received) {
  PrivateChatBody body = received;
  body.message = cutToSendable(received.message, kLongestReceivedPrivateLine, "PRIVATECHAT");
  if (!isCleanText(body.message) || !isCleanText(body.name)) {
    logLine("PRIVATECHAT: dropped a message that is no clean text");
    return;
  }
  const std::string& own = s.USER_NAME;
  // The banner names the sender the server stamped, not the body's claim.
  if (sender != own) battle::createNotification("Private Message From Tamer: " + sender);
  // Our own copy files under its recipient.
  std::string partner = sender;
  if (partner == own) partner = body.sender;
  // With own name Ann, a copy of her message to Bob has Ann as sender in both places, so the
  // partner becomes the recipient, Bob.
  if (partner == own) partner = body.user;
  if (partner.empty()) return;
  Conversation* conversation = findConversation(partner);
  if (!conversation) {
    // Named as the first message's `name` says when that names the two of
    // us; a name that claims anyone else is not taken.
    std::string name = body.name;
    // For own name Ann and partner Bob, "AnnBob" and "BobAnn" are kept. Any other name becomes
    // "BobAnn" for our own copy and "AnnBob" for one from Bob, the same order privateChatMessage
    // writes.
    if (name != own + partner && name != partner + own) name = sender == own ? partner + own : own + partner;
    s.CHATS.push_back({.username = name, .partner = partner});
    conversation = &s.CHATS.back();
  }
  conversation->messages.push_back({body.name, body.message});
  while (conversation->messages.size() > kMaxConversationMessages) conversation->messages.pop_front();
  // Counts every message filed and is not lowered by the trimming above, so it still moves when a
  // full conversation keeps its size.
  ++conversation->filed;
}

}  // namespace

void onPrivateChatReceived(const std::string& sender, const std::string& text) {
  logLine("RECEIVED from " + sender + ": " + text);
  const auto message = decodePrivateChatMessage(text);
  if (!message) {
    logLine("RECEIVED: not a message object, ignored");
    return;
  }
  auto& s = lobbyState();
  if (message->gamesUserID) openInvitedRoom(sender, *message->gamesUserID);
  if (message->getGamesPlayerID) {
    logLine("PLAYERID: asked by " + message->gamesUser.value_or("?") + " for " + message->gamesUser2.value_or("?"));
    // The answer goes to the stamped sender; the names in the request are only logged.
    answerPlayerIdRequest(sender);
  }
  if (message->declineInvite) battle::createNotification2(sender + "  :Declined Battle Invite");
  if (message->dev) {
    if (!operatorName.empty() && sender == operatorName && isCleanText(message->dev->text)) {
      // A missing time counts as 0, 25000 becomes 10000 and -5 becomes 0. NaN passes through clamp
      // unchanged, hence the test in the next line.
      const double extra = std::clamp(message->dev->time.value_or(0.0), 0.0, kDevNoticeLongestMs);
      battle::createNotification3(message->dev->text, std::isnan(extra) ? 0.0 : extra);
    } else {
      logLine("DEV: ignored a notice from " + sender);
    }
  }
  if (message->uninvite) withdrawInvite(s, sender);
  if (message->invite) fileInvite(s, sender, *message->invite);
  if (message->chat) fileGroupChat(s, sender, *message->chat);
  if (message->privateChat) filePrivateChat(s, sender, *message->privateChat);
}

void onSendPrivateChatDone(int result) { logLine("SENT: result " + std::to_string(result)); }

void inviteToBattle(const std::string& invitee) {
  // Remembered before the request is sent, so the invitation is in place whenever the answer
  // arrives.
  pendingInvitee = invitee;
  invitedAt = now();
  cloudClient.sendPrivateChat(invitee, playerIdRequest(lobbyState().USER_NAME, invitee));
}

const std::string& pendingBattleInvitee() { return pendingInvitee; }

void setOperatorName(const std::string& name) { operatorName = name; }

// The operator's name is kept.
void resetReceiver() {
  pendingInvitee.clear();
  answeredAt.clear();
  waits.clear();
  engine::runtime::removeListener(waitListener);
  waitListener = 0;
}

}  // namespace lobby
