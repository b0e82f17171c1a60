#pragma once
// The way from the player's choice to the online battle: the connecting
// screen, which shows the games service's log while the attempt runs, with
// its back button; sign-in (five tries, 31 frames apart); the match
// (the player picker, the pending invitation, or the room that the lobby
// makes); the handshake, in which each side sends one PeerInfo with a
// random number fetched for it; the host decision; the wait for the common
// start time; and the watch that leaves the room once the battle is over.
//
// Each attempt is a screen of its own: the back button closes it, and with
// it every watch of the attempt (a fetch of the random number included), so
// nothing of an abandoned attempt acts later. A failure only writes a line
// to the log; the way out is the back button. While an attempt runs the
// battle button refuses every release, so no other battle starts beside it.
//
// How callers start it: the battle menu's "Select Players" calls
// startOnlineBattle(care::OnlineStart::PlayerPicker); "Show Invites" sets
// peerJoined false, calls startOnlineBattle(care::OnlineStart::AwaitInvitation)
// and opens the inbox; the lobby's YES calls
// startOnlineBattle(care::OnlineStart::Invite) and then, when the partner's
// player id arrives, gamesService.createRoom({.playerIds = {id}}).
#include <cstddef>

#include "care/mode_entries.h"

namespace battle {

inline constexpr int kSignInWatchFrames = 30;    // a retry once the count passes it
inline constexpr int kSignInConnects = 5;        // connect() calls at most
inline constexpr int kJoinWatchFrames = 21;
inline constexpr int kPeerInfoPassFrames = 70;   // a pass once the count passes it
inline constexpr int kPeerInfoPasses = 11;
inline constexpr int kStartAheadSeconds = 5;
inline constexpr double kTurnScreenMs = 1000;
inline constexpr float kConnectingPanelWidth = 600, kConnectingPanelHeight = 500;
// The newest lines of the log that the connecting screen shows (more would
// stand above the panel's top).
inline constexpr std::size_t kConnectingLogLines = 40;
inline constexpr const char* kConnectingText = "Connecting...";
inline constexpr const char* kBackButtonImage = "MISCimages/backButton.png";

void startOnlineBattle(care::OnlineStart mode);

// Puts startOnlineBattle behind the online submenu (and the lobby).
void installOnlineBattleEntry();

// An attempt is under way (from the screen's opening to the battle's end).
bool onlineAttemptRunning();
// Closes the attempt as its back button would, without the beep (tests).
void abandonOnlineAttempt();

}  // namespace battle
