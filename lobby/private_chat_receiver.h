#pragma once
// The receiver of private chat messages: files what arrives into the lobby's
// lists (lobby_state.h), shows the banners and answers player-id requests
// through the games service. Called by the cloud client's per-frame step.
//
// The sender is the user name of the server-stamped account, never a name
// from the body: a new conversation is named and filed by the real partner
// (the player's own copies file under their recipient, B's `user`), and the
// private-message banner shows the real sender.
//
// Mended on the way (the message format is unchanged):
//   - conversations are found by exact partner (Conversation::partner);
//   - `dev` notices only from the configured operator, time clamped to
//     0..10000 ms;
//   - `gamesUserID` opens a room only while an invitation of ours to that
//     sender is pending (inviteToBattle), and only once;
//   - `getGamesPlayerID` is answered at most once per sender in
//     kPlayerIdAnswerIntervalMs, with at most one wait per sender;
//   - `chat` and private texts that are not clean text (lobby_text.h) are
//     dropped; LIVECHAT, each conversation and INVITES per sender are capped.
#include <string>

namespace lobby {

void onPrivateChatReceived(const std::string& sender, const std::string& text);
// Writes the result code to the console; nothing else.
void onSendPrivateChatDone(int result);

// The battle invitation's request (the players list's YES): sends the
// invitee a getGamesPlayerID message and remembers the invitation, so that
// the invitee's gamesUserID answer opens the two-player room, once. The
// invitation stays pending for kBattleInvitationPendingMs (the answer
// normally comes within a few seconds); a newer one replaces it.
void inviteToBattle(const std::string& invitee);
// The invitee of the invitation still waiting for its answer, or empty.
const std::string& pendingBattleInvitee();

// The operator whose dev notices are shown (lobby_state.h sets it).
void setOperatorName(const std::string& name);

inline constexpr double kDevNoticeLongestMs = 10000;
inline constexpr double kBattleInvitationPendingMs = 60000;
inline constexpr double kPlayerIdAnswerIntervalMs = 5000;
// A player-id wait gives up after this many frames without the id.
inline constexpr int kPlayerIdWaitFrames = 70;

// Forgets the pending invitation, the answer times and the running waits.
void resetReceiver();

}  // namespace lobby
