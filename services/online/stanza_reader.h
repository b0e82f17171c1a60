#pragma once
// Reads one stanza from the server into what it means to the online layer,
// given what the layer knows right now. It decides nothing about the game;
// it only says what arrived and whether it may be trusted, so that every
// check on a peer's input sits in one place (and one fuzz target).
//
// The server stamps every `from`: a room message arrives as ROOM/nick, a
// direct one from the sender's full address. A room payload is trusted only
// from the room's other participant, as the layer knows it from presence.
#include <string>
#include <vector>
#include <strophe.h>

namespace services::online {

inline constexpr const char* kNsMuc = "http://jabber.org/protocol/muc";
inline constexpr const char* kNsMucUser = "http://jabber.org/protocol/muc#user";
inline constexpr const char* kNsConference = "jabber:x:conference";
inline constexpr const char* kNsNick = "http://jabber.org/protocol/nick";
inline constexpr const char* kNsAutomatch = "urn:voxa-r9:automatch";
inline constexpr const char* kNsScore = "urn:voxa-r9:score";
// The longest nickname the layer sends or accepts; longer ones are cut.
inline constexpr std::size_t kMaxNicknameBytes = 64;
// The longest payload accepted from a peer: the game's own are a few
// hundred bytes.
inline constexpr std::size_t kMaxPayloadBytes = 4 * 1024;

// What the layer knows when a stanza arrives.
struct ReaderView {
  std::string ownJid;        // own bare address
  std::string domain;        // the server's domain ("localhost")
  std::string playersRoom;   // the room that lists who is online
  std::string currentRoom;   // the two-player room joined or being joined, else empty
  std::string ownOccupant;   // ROOM/our-nick in currentRoom
  std::string participant;   // ROOM/nick of the other player, once known
};

struct Incoming {
  enum class Kind {
    Ignored,          // nothing for the layer (another stanza kind, an old room, our own echo)
    Dropped,          // untrusted or malformed: `reason` says why, for a log line
    RoomJoined,       // our own presence in currentRoom; `created` when the room is new
    RoomLeft,         // our own unavailable presence from currentRoom
    RoomError,        // the room refused us (`reason`)
    PeerJoined,       // another occupant of currentRoom: `occupant`, `name`
    PeerLeft,         // the participant left currentRoom
    Payload,          // a message of the participant: `text`
    Invitation,       // a direct invitation: `room`, `sender` (full), `name`
    AutomatchMatched, // the server paired us: `sender` is the partner's full address
    PlayerOnline,     // an occupant of the players room: `occupant`, `realJid`, `name`
    PlayerOffline,    // `occupant` left the players room
  };
  Kind kind = Kind::Ignored;
  bool created = false;
  std::string room, occupant, realJid, sender, name, text, reason;
};

Incoming readStanza(xmpp_stanza_t* stanza, const ReaderView& view);

}  // namespace services::online

namespace services::online {

// One row of a leaderboard as the server holds it: the item id is the
// player's address (the server lets no one write another's), the name is
// the nickname the player gave.
struct BoardEntry {
  std::string playerId;
  std::string name;
  long long score = 0;
};
// The rows of a pubsub items reply, best first, at most `limit`; rows that
// are not well formed are left out.
std::vector<BoardEntry> readBoardItems(xmpp_stanza_t* iqResult, std::size_t limit);

}  // namespace services::online
