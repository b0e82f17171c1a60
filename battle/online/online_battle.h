#pragma once
// The online battle: the turn battle fought by two phones in step. Each
// phone runs the whole battle, its own pet as the ally and the peer's as the
// foe, from the same inputs (both pets from the handshake, both power
// values), and two messages keep them together: each side's power, sent
// once from its shake phase, and for every attack the defender's dodge.
//
// The attacker's shot stops at the foe's dodge window until the peer says
// whether its pet dodged (at most 80 frames: then the last answer of the
// battle counts, a hit when there was none, and the match is closed as the
// peer is taken as gone). The defender decides its own dodge as offline and
// tells the peer when the shot passes its pet's centre.
//
// Peer messages are read in order, every one of them, from the first that
// followed the peer's PeerInfo. A peer that has gone does not end the
// battle: it plays out on this phone. A suspend while the battle is
// undecided tells the peer and exits the app.
#include <cstddef>
#include <string>

namespace battle {

inline constexpr int kAnswerWaitFrames = 80;
inline constexpr int kPeerDodgeSquares = 5;
// Online, a hit's damage above 170 is 165 (before the floor of 25).
inline constexpr int kOnlineDamageCeiling = 170, kOnlineDamageCapped = 165;
int capOnlineDamage(int raw);

// Sends one battle payload to the peer while a player is signed in (else
// nothing), and logs it.
void sendToPeer(const std::string& payload);

// The battle layout, then onlineBattle 1100 ms later. firstMessageIndex is
// the index in receivedMessages of the peer's PeerInfo: the battle reads the
// payloads after it.
void rotateForOnlineBattle(const std::string& opponentSpecies, int opponentLevel, bool isHost,
                           std::size_t firstMessageIndex);
void onlineBattle(const std::string& opponentSpecies, int opponentLevel, bool isHost, std::size_t firstMessageIndex);

}  // namespace battle
