/*
 * Puts the game's online client behind the games-service interface, so that requests go to the
 * client or open a screen and answers come back as events. Once a frame the pump steps the client,
 * and dispatch turns each thing it reports into an event for the listener stored for that kind.
 * Sign-in, room, message and score results therefore arrive from a frame step, while initialise,
 * accountName and loadPlayer answer before they return. Invitations gather in a pending list as
 * they arrive, and the inbox shows the list as it stood on opening.
 */
#include "battle/online_games_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/scope.h"
#include "services/online/jid.h"
#include "services/online/platform_screens.h"

namespace battle {
namespace {

using services::online::ClientEvent;
using Kind = services::online::ClientEvent::Kind;

// The same code goes into every error event made here, so only errorMessage tells one cause from
// another.
constexpr int kOnlineErrorCode = 2;
// Pending invitations: one per sender (a newer one replaces it), and at most
// this many in all (the oldest goes): another player can send any number.
constexpr std::size_t kMaxPendingInvitations = 8;

// A pending invitation and the account that sent it.
struct PendingInvitation {
  std::string sender;  // bare address, as the server stamped it
  services::online::InboxEntry entry;
};

// Builds a whole event, so assigning the result to an event wipes what was set on it before; phase
// and roomId have to be filled in afterwards.
GamesServiceEvent errorEvent(const char* type, const std::string& message) {
  GamesServiceEvent e;
  e.type = type;
  e.isError = true;
  e.errorMessage = message;
  e.errorCode = kOnlineErrorCode;
  return e;
}

class OnlineGamesService final : public GamesServiceSystem {
 public:
  explicit OnlineGamesService(services::online::ClientConfig config) : client_(std::move(config)) {
    // The client's step, once a frame for the whole run.
    pump_.onEnterFrame([this](const engine::FrameEvent&) { step(); });
  }
  // The frame listener holds a bare this, so the pump is closed before the members that step uses
  // are destroyed.
  ~OnlineGamesService() override { pump_.close(); }

  services::online::Client& client() { return client_; }

  void initialise(GamesServiceListener listener) override {
    GamesServiceEvent e;
    e.type = "init";
    if (listener) listener(e);
  }
  // One slot holds the listener: a second call replaces the first one's. It stays stored after a
  // result and hears later sign-in events too.
  void signIn(GamesServiceListener listener) override {
    login_ = std::move(listener);
    client_.signIn();
  }
  bool isSignedIn() const override { return client_.signedIn(); }
  void accountName(GamesServiceListener listener) override {
    GamesServiceEvent e;
    e.type = "accountName";
    e.accountName = client_.nickname();
    if (listener) listener(e);
  }
  void loadPlayer(GamesServiceListener listener) override {
    GamesServiceEvent e;
    e.type = "playerInfo";
    if (client_.playerId().empty()) {
      e = errorEvent("playerInfo", "no account yet");
    } else {
      e.playerIds = {client_.playerId()};
    }
    if (listener) listener(e);
  }
  // The three are replaced together, and an empty listener silences its kind of event.
  void setRealtimeListeners(GamesServiceListener message, GamesServiceListener peer, GamesServiceListener room) override {
    message_ = std::move(message);
    peer_ = std::move(peer);
    room_ = std::move(room);
  }
  void setInvitationsListener(GamesServiceListener listener) override { invitations_ = std::move(listener); }

  // A named player wins over automatch, and only the first id counts: {a, b} with automatch set
  // invites a alone. With neither, nothing is sent and no event follows.
  void createRoom(const RoomRequest& request) override {
    if (!request.playerIds.empty()) {
      client_.createRoomWith(request.playerIds.front());
    } else if (request.automatch) {
      client_.automatch();
    }
  }
  // The two numbers and the flag are ignored. The previous picker is closed first, so that one at
  // most is up.
  void selectPlayers(int, int, bool, GamesServiceListener listener) override {
    picker_.close();
    picker_ = services::online::openPlayerPicker([this] { return client_.onlinePlayers(); },
                                                 [listener](const services::online::PickerChoice& choice) {
                                                   GamesServiceEvent e;
                                                   e.type = "selectPlayers";
                                                   using C = services::online::PickerChoice::Kind;
                                                   if (choice.kind == C::Player) {
                                                     e.playerIds = {choice.playerId};
                                                   } else if (choice.kind == C::Automatch) {
                                                     e.automatch = AutomatchSettings{1, 1};
                                                   } else {
                                                     e = errorEvent("selectPlayers", "the player picker was closed");
                                                     e.phase = "cancelled";
                                                   }
                                                   if (listener) listener(e);
                                                 });
  }
  // The invitation leaves the pending list first, so the next inbox does not offer it again. If
  // the inbox was open, its listener gets the "closed" event before the client is asked to join.
  void joinRoom(const std::string& invitationId) override {
    dismissInvitation(invitationId);
    // The inbox is for taking an invitation: once one is taken it goes,
    // before the match it leads to starts.
    closeInbox();
    client_.joinRoom(invitationId);
  }
  // Acts only on the client's current room, so a late call for an earlier room leaves the present
  // match alone.
  void leaveRoom(const std::string& roomId) override {
    if (!roomId.empty() && roomId == client_.roomId()) client_.leaveRoom();
  }
  void dismissInvitation(const std::string& invitationId) override {
    std::erase_if(pending_, [&](const PendingInvitation& p) { return p.entry.id == invitationId; });
  }
  void sendReliable(const std::string& roomId, const std::string& participantId, const std::string& payload,
                    GamesServiceListener listener) override {
    if (roomId != client_.roomId() || participantId != client_.participantId()) {
      if (listener) listener(errorEvent("reliable", "the room or its participant is not this match's"));
      return;
    }
    // One slot serves all sends: a SendFailed goes to the listener of the latest accepted send.
    // Success brings no event.
    reliable_ = listener;
    client_.send(payload);  // a payload it cannot send comes back as SendFailed
  }
  void showInvitations(GamesServiceListener listener) override {
    inbox_.close();
    inboxListener_ = listener;
    // A copy, because a listener called below may join or dismiss an invitation and so change
    // pending_ during the loop. With two pending, the listener hears "shown" and then one event
    // for each invitation.
    std::vector<services::online::InboxEntry> entries;
    for (const auto& p : pending_) entries.push_back(p.entry);
    inbox_ = services::online::openInvitationInbox(entries, [this] { inboxClosed(); });
    GamesServiceEvent shown;
    shown.type = "showInvitations";
    shown.phase = "shown";
    if (listener) listener(shown);
    for (const auto& entry : entries) {
      GamesServiceEvent found;
      found.type = "showInvitations";
      found.invitationId = entry.id;
      if (listener) listener(found);
    }
  }
  void submitScore(const std::string& board, std::int64_t score, GamesServiceListener listener) override {
    // Queued even when empty, because results are matched to listeners by order alone: after
    // submitting A and then B, the first result goes to A's listener.
    submit_.push_back(std::move(listener));
    client_.submitScore(board, score);
  }
  void showLeaderboard(const std::string& board, GamesServiceListener listener) override {
    // The screen is stored before the load is requested, so that BoardLoaded finds its callbacks
    // in board_.
    board_ = services::online::openLeaderboard([listener] {
      GamesServiceEvent e;
      e.type = "showLeaderboard";
      e.phase = "closed";
      if (listener) listener(e);
    });
    client_.loadBoard(board);
  }

 private:
  void step() {
    for (const ClientEvent& event : client_.step()) dispatch(event);
  }

  void closeInbox() {
    if (!inbox_.isOpen()) return;
    inbox_.close();
    inboxClosed();
  }
  void inboxClosed() {
    GamesServiceEvent e;
    e.type = "showInvitations";
    e.phase = "closed";
    // Taken out of the member before the call, so one opening gives "closed" at most once and the
    // listener can open the inbox again without its new listener being wiped.
    const GamesServiceListener listener = std::move(inboxListener_);
    inboxListener_ = nullptr;
    if (listener) listener(e);
  }

  void call(const GamesServiceListener& listener, const GamesServiceEvent& e) {
    if (listener) listener(e);
  }

  void dispatch(const ClientEvent& event) {
    GamesServiceEvent e;
    switch (event.kind) {
      case Kind::SignedIn:
        e.type = "login";
        e.phase = "signedIn";
        call(login_, e);
        return;
      case Kind::SignInFailed:
        call(login_, errorEvent("login", event.text));
        return;
      case Kind::ConnectionLost:
        engine::print("ONLINE CONNECT: the connection to the server was lost");
        // Without a room there is no match to end, so the loss is only logged.
        if (!event.room.empty()) {
          e = errorEvent("room", "the connection to the server was lost");
          e.roomId = event.room;
          call(room_, e);
        }
        return;
      case Kind::RoomConnected:
        e.type = "room";
        e.phase = "connected";
        e.roomId = event.room;
        call(room_, e);
        return;
      case Kind::RoomError:
        e = errorEvent("room", event.text);
        if (!event.room.empty()) e.roomId = event.room;
        call(room_, e);
        return;
      case Kind::PeerConnected:
        e.type = "peer";
        e.phase = "allPeersConnected";
        e.participantId = event.participant;
        e.roomId = event.room;
        call(peer_, e);
        return;
      case Kind::PeersDisconnected:
        e.type = "peer";
        e.phase = "peersDisconnected";
        e.roomId = event.room;
        call(peer_, e);
        return;
      case Kind::Payload:
        e.type = "message";
        e.payload = event.text;
        e.participantId = event.participant;
        e.roomId = event.room;
        e.reliable = true;
        call(message_, e);
        return;
      case Kind::Invitation: {
        // The address is cut to its account part, so invitations sent from two devices of one
        // account count as one sender's.
        const std::string sender = services::online::bareJid(event.sender);
        std::erase_if(pending_, [&](const PendingInvitation& p) { return p.sender == sender || p.entry.id == event.room; });
        pending_.push_back({sender, {event.room, event.name}});
        // New entries go to the end, so the first is the oldest. One is added at a time, so one
        // removal is enough: a ninth sender makes nine, and dropping the first leaves eight.
        if (pending_.size() > kMaxPendingInvitations) pending_.erase(pending_.begin());
        e.type = "invitation";
        e.phase = "invitationReceived";
        e.invitation = InvitationRecord{event.room, event.name};
        call(invitations_, e);
        return;
      }
      case Kind::AutomatchWaiting:
        e.type = "room";
        e.phase = "automatching";
        call(room_, e);
        return;
      case Kind::SendFailed:
        call(reliable_, errorEvent("reliable", event.text));
        return;
      case Kind::ScoreSubmitted: {
        if (submit_.empty()) return;
        // Moved out and removed before the call, so the listener can submit another score, which
        // changes submit_, without harm.
        auto listener = std::move(submit_.front());
        submit_.erase(submit_.begin());
        e.type = "submitScore";
        e.isError = !event.ok;
        if (!event.ok) {
          e.errorMessage = event.text;
          e.errorCode = kOnlineErrorCode;
        }
        call(listener, e);
        return;
      }
      case Kind::BoardLoaded:
        if (event.ok) {
          // Both callbacks are empty until a leaderboard has been opened; a result arriving then
          // is dropped.
          if (board_.setRows) board_.setRows(event.board);
        } else if (board_.setFailed) {
          board_.setFailed(event.text);
        }
        return;
      case Kind::Dropped:
        return;  // the client logged it
    }
  }

  // Declared first and so destroyed last, after the scopes and screens whose callbacks reach it.
  services::online::Client client_;
  engine::Scope pump_ = engine::Scope::open();
  engine::Scope picker_{}, inbox_{};
  services::online::LeaderboardScreen board_{};
  GamesServiceListener login_, message_, peer_, room_, invitations_, reliable_, inboxListener_;
  std::vector<GamesServiceListener> submit_;
  std::vector<PendingInvitation> pending_;
};

}  // namespace

std::shared_ptr<GamesServiceSystem> makeOnlineGamesService(services::online::ClientConfig config) {
  return std::make_shared<OnlineGamesService>(std::move(config));
}

// The pointer is borrowed: it is good only while the system lives. Any other kind of platform
// gives null.
services::online::Client* onlineClientOf(GamesServiceSystem& system) {
  auto* online = dynamic_cast<OnlineGamesService*>(&system);
  return online ? &online->client() : nullptr;
}

}  // namespace battle
