/*
 * Turns one libstrophe stanza into an Incoming, judged against a ReaderView that says which room,
 * participant and own address count at the moment. It changes no client state: the caller acts on
 * the result and must pass an up-to-date view for the next stanza. Harmless traffic returns with
 * its kind left at the default, while refused stanzas become Dropped with a reason. Leaderboard
 * replies take a separate path, which reads the rows, sorts them and cuts the list.
 */
#include "services/online/stanza_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>

#include "services/online/jid.h"

namespace services::online {
namespace {

std::string attr(xmpp_stanza_t* s, const char* name) {
  // A null stanza and a missing attribute both read as empty, so callers can pass a child lookup
  // straight in without testing it.
  const char* v = s ? xmpp_stanza_get_attribute(s, name) : nullptr;
  return v ? std::string(v) : std::string();
}

bool named(xmpp_stanza_t* s, const char* name) {
  const char* n = xmpp_stanza_get_name(s);
  return n && std::strcmp(n, name) == 0;
}

// The text of an element, or empty. libstrophe allocates it.
std::string textOf(xmpp_stanza_t* element) {
  char* text = element ? xmpp_stanza_get_text(element) : nullptr;
  if (!text) return {};
  std::string out(text);
  // The text has to be freed through the context that allocated it, and only after the copy above
  // is made.
  xmpp_free(xmpp_stanza_get_context(element), text);
  return out;
}

std::string childText(xmpp_stanza_t* s, const char* name, const char* ns) {
  return textOf(xmpp_stanza_get_child_by_name_and_ns(s, name, ns));
}

std::string bodyOf(xmpp_stanza_t* s) { return textOf(xmpp_stanza_get_child_by_name(s, "body")); }

bool hasStatus(xmpp_stanza_t* x, const char* code) {
  for (xmpp_stanza_t* c = x ? xmpp_stanza_get_children(x) : nullptr; c; c = xmpp_stanza_get_next(c)) {
    if (named(c, "status") && attr(c, "code") == code) return true;
  }
  return false;
}

Incoming dropped(std::string reason) {
  Incoming in;
  in.kind = Incoming::Kind::Dropped;
  in.reason = std::move(reason);
  return in;
}

// The nickname is whatever the other side wrote, so its length is limited here, before it reaches
// any event.
std::string nickOf(xmpp_stanza_t* s) { return cutUtf8(childText(s, "nick", kNsNick), kMaxNicknameBytes); }

Incoming readPresence(xmpp_stanza_t* s, const ReaderView& view) {
  const std::string from = attr(s, "from");
  const std::string room = bareJid(from);
  const std::string type = attr(s, "type");
  xmpp_stanza_t* x = xmpp_stanza_get_child_by_name_and_ns(s, "x", kNsMucUser);
  // Status 110 is how a room marks our own presence. The address comparison covers presences that
  // lack the mark, once our occupant address is known.
  const bool self = hasStatus(x, "110") || (!view.ownOccupant.empty() && from == view.ownOccupant);
  Incoming in;
  in.room = room;
  in.occupant = from;

  if (!view.playersRoom.empty() && room == view.playersRoom) {
    // We are in the players room too and must not be listed as someone to play with.
    if (self) return in;
    if (type == "unavailable") {
      in.kind = Incoming::Kind::PlayerOffline;
      return in;
    }
    // In XMPP a presence without a type means available; any other type says nothing about who is
    // online.
    if (!type.empty()) return in;
    xmpp_stanza_t* item = x ? xmpp_stanza_get_child_by_name(x, "item") : nullptr;
    in.realJid = bareJid(attr(item, "jid"));
    // Without the real address the player could not be invited, so the occupant is passed over.
    // The second test catches our own account under another occupant name.
    if (in.realJid.empty() || in.realJid == view.ownJid) return in;
    in.kind = Incoming::Kind::PlayerOnline;
    in.name = nickOf(s);
    return in;
  }

  // The players room was handled above, so from here on only the match room counts.
  if (view.currentRoom.empty() || room != view.currentRoom) return in;  // a room we left
  if (type == "error") {
    in.kind = Incoming::Kind::RoomError;
    xmpp_stanza_t* error = xmpp_stanza_get_child_by_name(s, "error");
    // The first child of the error element names the condition: one holding <forbidden/> gives
    // "forbidden". Without a named child the reason is plain "error".
    xmpp_stanza_t* condition = error ? xmpp_stanza_get_children(error) : nullptr;
    const char* name = condition ? xmpp_stanza_get_name(condition) : nullptr;
    in.reason = name ? name : "error";
    return in;
  }
  if (self) {
    in.kind = type == "unavailable" ? Incoming::Kind::RoomLeft : Incoming::Kind::RoomJoined;
    // Status 201 means our joining created the room, which tells the creator apart from a guest.
    in.created = hasStatus(x, "201");
    return in;
  }
  if (type == "unavailable") {
    // A third occupant leaving must not look like the opponent leaving.
    if (from == view.participant) in.kind = Incoming::Kind::PeerLeft;
    return in;
  }
  if (!type.empty()) return in;
  // The first other occupant takes the free place. Later presences from that same address report
  // PeerJoined again, so the caller can see it more than once.
  if (view.participant.empty() || from == view.participant) {
    in.kind = Incoming::Kind::PeerJoined;
    in.name = nickOf(s);
    return in;
  }
  return dropped("a third occupant in the two-player room: " + from);
}

Incoming readMessage(xmpp_stanza_t* s, const ReaderView& view) {
  const std::string from = attr(s, "from");
  const std::string type = attr(s, "type");
  Incoming in;
  in.sender = from;
  if (type == "error") return in;

  if (type == "groupchat") {
    const std::string room = bareJid(from);
    if (room == view.playersRoom) return in;
    if (view.currentRoom.empty() || room != view.currentRoom) return dropped("a room message from outside the match: " + from);
    // A subject belongs to the room itself and is no payload.
    if (xmpp_stanza_get_child_by_name(s, "subject")) return in;
    // The delay stamp marks a message replayed from before we joined; taken as a payload, it would
    // repeat old moves in the new match.
    if (xmpp_stanza_get_child_by_name_and_ns(s, "delay", "urn:xmpp:delay")) return dropped("room history: " + from);
    // Our own echo comes back from ROOM/our-nick: it must not count twice.
    if (from == view.ownOccupant) return in;
    if (view.participant.empty() || from != view.participant) {
      // Only a message with a body could pass for a payload, so others are ignored without a log
      // line.
      if (!xmpp_stanza_get_child_by_name(s, "body")) return in;
      return dropped("not the room's other participant: " + from);
    }
    const std::string body = bodyOf(s);
    // Refused whole, since a shortened payload would reach the game as a different one.
    if (body.size() > kMaxPayloadBytes) return dropped("a payload too long from " + from);
    in.kind = Incoming::Kind::Payload;
    in.text = body;
    return in;
  }

  if (xmpp_stanza_t* matched = xmpp_stanza_get_child_by_name_and_ns(s, "matched", kNsAutomatch)) {
    // Only the bare server domain may pair players; otherwise any user could send this notice and
    // choose our partner.
    if (from != view.domain) return dropped("an automatch notice not from the server: " + from);
    in.kind = Incoming::Kind::AutomatchMatched;
    // From here `sender` means the partner, not the server that sent the notice.
    in.sender = attr(matched, "with");
    if (in.sender.empty()) return dropped("an automatch notice without a partner");
    return in;
  }

  if (xmpp_stanza_t* invite = xmpp_stanza_get_child_by_name_and_ns(s, "x", kNsConference)) {
    in.room = bareJid(attr(invite, "jid"));
    if (in.room.empty() || in.room.find('@') == std::string::npos) return dropped("an invitation without a room from " + from);
    if (from.empty() || bareJid(from) == view.ownJid) return dropped("an invitation without a sender");
    in.kind = Incoming::Kind::Invitation;
    in.name = nickOf(s);
    // Without a nickname element the invitation's reason text serves as the name, under the same
    // length limit.
    if (in.name.empty()) in.name = cutUtf8(attr(invite, "reason"), kMaxNicknameBytes);
    return in;
  }

  if (xmpp_stanza_get_child_by_name(s, "body")) return dropped("a direct message is no payload: " + from);
  return in;
}

}  // namespace

Incoming readStanza(xmpp_stanza_t* stanza, const ReaderView& view) {
  if (!stanza) return {};
  if (named(stanza, "presence")) return readPresence(stanza, view);
  if (named(stanza, "message")) return readMessage(stanza, view);
  return {};
}

}  // namespace services::online

namespace services::online {

std::vector<BoardEntry> readBoardItems(xmpp_stanza_t* iq, std::size_t limit) {
  std::vector<BoardEntry> rows;
  xmpp_stanza_t* pubsub = iq ? xmpp_stanza_get_child_by_name(iq, "pubsub") : nullptr;
  xmpp_stanza_t* items = pubsub ? xmpp_stanza_get_child_by_name(pubsub, "items") : nullptr;
  for (xmpp_stanza_t* item = items ? xmpp_stanza_get_children(items) : nullptr; item; item = xmpp_stanza_get_next(item)) {
    if (!named(item, "item")) continue;
    xmpp_stanza_t* score = xmpp_stanza_get_child_by_name_and_ns(item, "score", kNsScore);
    if (!score) continue;
    const std::string digits = textOf(score);
    long long value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be one number: "12x", "+5", an empty text or a value too big for long
    // long skips the row, and the others still load.
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty()) continue;
    BoardEntry row;
    row.playerId = attr(item, "id");
    row.name = cutUtf8(attr(score, "name"), kMaxNicknameBytes);
    row.score = value;
    if (row.playerId.empty()) continue;
    rows.push_back(std::move(row));
  }
  // Sorted before the cut, so the limit keeps the best rows whatever order they came in. Ties keep
  // the order received: scores 5, 9, 5 with limit 2 leave the 9 and the first 5.
  std::stable_sort(rows.begin(), rows.end(), [](const BoardEntry& a, const BoardEntry& b) { return a.score > b.score; });
  if (rows.size() > limit) rows.resize(limit);
  return rows;
}

}  // namespace services::online
