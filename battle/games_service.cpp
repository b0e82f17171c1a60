/*
 * Passes the game's requests for sign-in, rooms, messages and invitations to a replaceable
 * platform handle and turns the events that come back into fields of one shared record. Answers
 * arrive through listeners bound to that record, which log them and then set fields or make the
 * next request: a successful start leads to sign-in, and sign-in to the match listeners. A
 * per-frame check watches what the room and peer listeners have filled in and sends the first
 * payload once both sides agree. Start-up must install a handle first, and a match opens only
 * while a player is signed in.
 */
#include "battle/games_service.h"

#include <algorithm>

#include "battle/banners.h"
#include "engine/core/log.h"
#include "engine/display/display.h"

namespace battle {
namespace {

std::string logLine(const char* area, const std::string& what) {
  return std::string(kGamesLogTag) + " " + area + ": " + what;
}

// The line cut to kGamesLogLineBytes, never inside a UTF-8 sequence.
std::string cutLine(const std::string& line) {
  if (line.size() <= kGamesLogLineBytes) return line;
  // Three bytes are kept for the dots, so a cut line has at most 300 bytes. A byte of the form
  // 10xxxxxx continues a character, so the end steps back to its lead byte: with a two-byte
  // character at 296 and 297, the end moves from 297 to 296 and the result has 299 bytes.
  std::size_t end = kGamesLogLineBytes - 3;
  while (end > 0 && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80) --end;
  return line.substr(0, end) + "...";
}

std::string errorDetails(const GamesServiceEvent& event) {
  return event.errorMessage + " (code " + std::to_string(event.errorCode) + ")";
}

// The listener runs inside the request itself, so a caller must be ready for its callback before
// the call returns. Requests that take no listener, such as createRoom and joinRoom, do nothing
// and leave no trace here.
class UnavailableGamesService final : public GamesServiceSystem {
 public:
  void initialise(GamesServiceListener listener) override { answer("init", listener); }
  void signIn(GamesServiceListener listener) override { answer("login", listener); }
  bool isSignedIn() const override { return false; }
  void accountName(GamesServiceListener listener) override { answer("accountName", listener); }
  void loadPlayer(GamesServiceListener listener) override { answer("playerInfo", listener); }
  void setRealtimeListeners(GamesServiceListener, GamesServiceListener, GamesServiceListener) override {}
  void setInvitationsListener(GamesServiceListener) override {}
  void createRoom(const RoomRequest&) override {}
  void selectPlayers(int, int, bool, GamesServiceListener listener) override { answer("selectPlayers", listener); }
  void joinRoom(const std::string&) override {}
  void leaveRoom(const std::string&) override {}
  void dismissInvitation(const std::string&) override {}
  void sendReliable(const std::string&, const std::string&, const std::string&, GamesServiceListener listener) override {
    answer("reliable", listener);
  }
  void showInvitations(GamesServiceListener listener) override { answer("showInvitations", listener); }
  void submitScore(const std::string&, std::int64_t, GamesServiceListener listener) override {
    answer("submitScore", listener);
  }
  void showLeaderboard(const std::string&, GamesServiceListener listener) override {
    answer("showLeaderboard", listener);
  }

 private:
  static void answer(const char* type, const GamesServiceListener& listener) {
    // Calling an empty std::function throws, so a request made without a listener ends here.
    if (!listener) return;
    GamesServiceEvent event;
    event.type = type;
    event.isError = true;
    event.errorMessage = kGamesServiceUnavailableMessage;
    event.errorCode = kGamesServiceUnavailableCode;
    listener(event);
  }
};

}  // namespace

// Its system is null until setUpGamesService has run, which is why several operations test the
// handle before using it.
GamesService gamesService;

std::shared_ptr<GamesServiceSystem> makeUnavailableGamesService() {
  return std::make_shared<UnavailableGamesService>();
}

// --- operations ---

void GamesService::init() {
  addText(logLine("INIT", "setting up the games service"));
  // Forgets any match in progress, the pending invitation and the account name as well, even when
  // no handle turns out to be installed.
  initFunctions();
  if (!system) {
    addText(logLine("INIT", "error: no games service"));
    return;
  }
  addText(logLine("INIT", "starting the games service"));
  // The callback holds a bare this, so the record must stay at its address for as long as the
  // system may call back. The same goes for the other listeners.
  system->initialise([this](const GamesServiceEvent& event) { initCallBack(event); });
}

void GamesService::initFunctions() {
  peerConnected = false;
  userConnected = false;
  peerJoined = false;
  peerInvitationId.clear();
  peerInvitationName.clear();
  accountName.clear();
  peerRoomId.clear();
  userRoomId.clear();
  participantId.clear();
}

void GamesService::initCallBack(const GamesServiceEvent& event) {
  if (event.isError) {
    addText(logLine("INIT", "error: " + errorDetails(event)));
    return;
  }
  addText(logLine("INIT", "the games service is initialised"));
  // Set only on success. After a failed start it stays false, so the next connect() runs init()
  // again instead of going straight to sign-in.
  isInit = true;
  system->signIn([this](const GamesServiceEvent& e) { loginCallBack(e); });
}

void GamesService::loginCallBack(const GamesServiceEvent& event) {
  addText(logLine("LOGIN", "sign-in event" + (event.phase.empty() ? std::string() : " " + event.phase)));
  if (event.isError) {
    addText(logLine("LOGIN", "error: " + errorDetails(event)));
    return;
  }
  if (event.phase != "signedIn") return;  // cancelled or signed out: logged only
  addText(logLine("LOGIN", "signed in"));
  // The event alone is not enough: the system is asked for its present state before the match
  // listeners are installed. They are installed again on each successful sign-in.
  if (system->isSignedIn()) {
    setListeners();
    addText(logLine("LOGIN", "the multiplayer connection is ready"));
  } else {
    addText(logLine("LOGIN", "sign-in failed"));
  }
}

void GamesService::setListeners() {
  addText(logLine("LOGIN", "setting the listeners"));
  system->setRealtimeListeners([this](const GamesServiceEvent& e) { messageListener(e); },
                               [this](const GamesServiceEvent& e) { peerListener(e); },
                               [this](const GamesServiceEvent& e) { roomListener(e); });
  system->setInvitationsListener([this](const GamesServiceEvent& e) { invitationsListener(e); });
}

// True means signed in at the moment of the call. A false result may have started a sign-in or an
// initialisation whose answer comes through loginCallBack, so the caller has to ask again later.
bool GamesService::connect() {
  addText(logLine("CONNECT", std::string("connecting, initialised: ") + (isInit ? "true" : "false")));
  if (!system) return false;
  if (isInit) {
    if (system->isSignedIn()) {
      addText(logLine("CONNECT", "signed in"));
      return true;
    }
    addText(logLine("CONNECT", "not signed in, signing in"));
    system->signIn([this](const GamesServiceEvent& e) { loginCallBack(e); });
    return false;
  }
  addText(logLine("CONNECT", "not initialised, initialising"));
  init();
  return false;
}

void GamesService::initMultiConncetion(MatchMode mode) {
  // This check also covers selectPlayers and getAccountName, which use system without testing it.
  if (!system || !system->isSignedIn()) {
    addText(logLine("CONNECT", "error: no player is signed in"));
    return;
  }
  addText(logLine("CONNECT", "opening a match"));
  // The reset comes before any request so that ids of the previous match cannot satisfy the start
  // check. It clears peerInvitationId too, so joinPlayer needs that id set again after this call.
  initFunctions();
  initStartGameListener();
  getAccountName();
  if (mode == MatchMode::Picker) selectPlayers();
}

void GamesService::selectPlayers() {
  // One other player at least and at most, which makes a two-player match.
  selectPlayerParams = AutomatchSettings{1, 1};
  addText(logLine("SELECT", "opening the player picker"));
  system->selectPlayers(1, 1, true, [this](const GamesServiceEvent& e) { selectPlayersListener(e); });
}

void GamesService::createRoom(const RoomRequest& params) {
  addText(logLine("ROOM", "creating a room"));
  createRoomParams = params;
  if (system) system->createRoom(params);
}

void GamesService::joinPlayer() {
  if (peerInvitationId.empty()) {
    addText(logLine("JOINPLAYER", "no invitation id found"));
    return;
  }
  // Records that joining was asked for, not that it succeeded; the connection itself is reported
  // through userConnected and peerConnected.
  peerJoined = true;
  addText(logLine("JOINPLAYER", "joining the room of invitation " + peerInvitationId));
  system->joinRoom(peerInvitationId);
}

void GamesService::initStartGameListener() {
  // Closing the old scope first leaves a single per-frame check, however often a match is opened.
  startGameScope_.close();
  startGameScope_ = engine::Scope::open();
  startGameScope_.onEnterFrame([this](const engine::FrameEvent&) { startGameListener(); });
}

void GamesService::startGameListener() {
  // The room and peer events may come in either order, so each frame tests the whole set. Two
  // empty room ids would compare equal, hence the separate test for an empty one; participantId is
  // needed as the address of the message.
  if (!(userConnected && peerConnected && userRoomId == peerRoomId && !userRoomId.empty() && !participantId.empty()))
    return;
  // Closed before sending, so the first payload goes out once for each opened match and not on
  // every frame.
  startGameScope_.close();
  addText(logLine("ROOM", "player and peer are connected, the game starts"));
  send(kMessageTest);
}

void GamesService::send(const std::string& payload) {
  if (userRoomId.empty()) {
    addText(logLine("MESSAGE", "error: no room for an outgoing message"));
    return;
  }
  addText(logLine("MESSAGE", "sending " + payload));
  system->sendReliable(userRoomId, participantId, payload,
                       [this](const GamesServiceEvent& e) { reliableMessageListener(e); });
}

void GamesService::gameOver() {
  addText(logLine("GAMEOVER", "game over, room " + userRoomId));
  if (!userRoomId.empty()) {
    addText(logLine("GAMEOVER", "leaving room " + userRoomId));
    // Noted before the request, so the room is already on the list if the system reports back from
    // inside leaveRoom. userRoomId keeps its value until initFunctions clears it.
    leftRooms_.insert(userRoomId);
    if (system) system->leaveRoom(userRoomId);
  }
  // Back to the single empty entry that readers count from. The byte count must be reset with the
  // list, or the payloads dropped here would go on using up the next match's allowance.
  receivedMessages = {std::string()};
  waitingPayloadBytes_ = 0;
  if (!peerInvitationId.empty()) {
    addText(logLine("GAMEOVER", "dismissing invitation " + peerInvitationId));
    if (system) system->dismissInvitation(peerInvitationId);
  }
  // Ends the start check of a match that is over before both sides were connected.
  startGameScope_.close();
}

void GamesService::showInvitations() {
  if (!system) return;
  // The result is only logged; the pending invitation is set by invitationsListener.
  system->showInvitations([this](const GamesServiceEvent& event) {
    if (event.isError) {
      addText(logLine("SHOWINVITES", "error: " + errorDetails(event)));
    } else if (event.invitationId) {
      addText(logLine("SHOWINVITES", "invitation found " + *event.invitationId));
    } else {
      addText(logLine("SHOWINVITES", "invitations " + (event.phase.empty() ? std::string("shown") : event.phase)));
    }
  });
}

void GamesService::getAccountName() {
  system->accountName([this](const GamesServiceEvent& e) { getAccountNameListener(e); });
}

void GamesService::getPlayerInfo() {
  engine::print("Load Player Info");
  if (system) system->loadPlayer([this](const GamesServiceEvent& e) { playerInfoListener(e); });
}

void GamesService::addText(const std::string& line) {
  std::string kept = cutLine(line);
  engine::print(kept);
  logLines_.push_back(std::move(kept));
  if (logLines_.size() > kGamesLogLines) logLines_.pop_front();
  // Readers compare this number and not the line count, which stands still at 300 once the log is
  // full.
  ++logRevision_;
}

const std::string& GamesService::logText() {
  if (textRevision_ != logRevision_) {
    logText_ = newestLogLines(logLines_.size());
    textRevision_ = logRevision_;
  }
  if (errorText) errorText->setText(logText_);  // laid out only when it changed
  return logText_;
}

std::string GamesService::newestLogLines(std::size_t count) const {
  std::string text;
  // The comparison keeps the unsigned subtraction from wrapping when more lines are asked for than
  // exist. With 5 lines and a count of 2, first is 3 and the last two lines are joined.
  const std::size_t first = logLines_.size() > count ? logLines_.size() - count : 0;
  for (std::size_t i = first; i < logLines_.size(); ++i) text += "\n" + logLines_[i];
  return text;
}

void GamesService::clearLog() {
  logLines_.clear();
  ++logRevision_;
  if (errorText) errorText->setText("");
}

void GamesService::releasePayload(std::size_t index) {
  // Entry 0 is the empty placeholder and never counted as a payload.
  if (index == 0 || index >= receivedMessages.size()) return;
  // Releasing the same index twice is harmless to the count, because the text is empty by then and
  // 0 is subtracted. The minimum keeps the unsigned count from wrapping below zero.
  waitingPayloadBytes_ -= std::min(waitingPayloadBytes_, receivedMessages[index].size());
  // Swapping with a temporary hands the buffer over to be freed, whereas clear() would usually
  // keep its capacity. The entry stays, so later indices do not shift.
  std::string().swap(receivedMessages[index]);
}

// --- listeners ---

bool GamesService::fromLeftRoom(const GamesServiceEvent& event) const {
  // An event without a room id is never filtered, nor is one for the room userRoomId still names.
  // The filter takes hold for a left room once that field has been cleared or changed.
  return event.roomId && leftRooms_.count(*event.roomId) && *event.roomId != userRoomId;
}

void GamesService::messageListener(const GamesServiceEvent& event) {
  // One line per message, whatever parts it carries: a flood of payloads
  // writes no more than it must.
  std::string line = "message event";
  if (event.isError) line += ", error: " + errorDetails(event);
  if (fromLeftRoom(event) || (event.roomId && *event.roomId != userRoomId)) {
    addText(logLine("MESSAGE", line + ", dropped a payload of another room"));
    return;
  }
  if (event.participantId) line += ", from " + *event.participantId;
  if (event.reliable) line += ", reliable";
  if (event.payload) {
    // The list holds the placeholder as well, so a size of 100001 means 100000 payloads. Released
    // entries still count here, while the byte limit looks only at unreleased text: with 8388600
    // bytes waiting, a payload of 8 bytes fits and one of 9 is dropped.
    if (receivedMessages.size() > kMaxReceivedPayloads ||
        waitingPayloadBytes_ + event.payload->size() > kMaxWaitingPayloadBytes) {
      addText(logLine("MESSAGE", line + ", dropped: too many payloads waiting"));
      return;
    }
    waitingPayloadBytes_ += event.payload->size();
    // A long payload is cut in the log (with what follows it), not in the list.
    addText(logLine("MESSAGE", "payload " + *event.payload + " (" + line + ")"));
    receivedMessages.push_back(*event.payload);
    return;
  }
  addText(logLine("MESSAGE", line));
}

void GamesService::peerListener(const GamesServiceEvent& event) {
  addText(logLine("PEER", "peer event " + event.phase));
  if (fromLeftRoom(event)) {
    addText(logLine("PEER", "ignored: a room this player left"));
    return;
  }
  // An error sets the flag but does not end the handling; the other parts of the event are still
  // taken.
  if (event.isError) {
    addText(logLine("PEER", "error: " + errorDetails(event)));
    error = true;
  }
  if (event.participantId) {
    addText(logLine("PEER", "participant " + *event.participantId));
    participantId = *event.participantId;
  }
  for (std::size_t i = 0; i < event.playerIds.size(); ++i)
    addText(logLine("PEER", "participant " + std::to_string(i + 1) + " " + event.playerIds[i]));
  if (event.phase == "allPeersConnected") {
    addText(logLine("PEER", "all peers connected"));
    peerConnected = true;
  }
  if (event.roomId) {
    addText(logLine("PEER", "room " + *event.roomId));
    peerRoomId = *event.roomId;
  }
  // Handled last, after the ids in the same event have been stored and logged.
  if (event.phase == "peersDisconnected") {
    addText(logLine("PEER", "peers disconnected"));
    gameOver();
  }
}

void GamesService::roomListener(const GamesServiceEvent& event) {
  if (fromLeftRoom(event)) {
    addText(logLine("ROOM", "ignored: a room this player left"));
    return;
  }
  if (event.isError) {
    addText(logLine("ROOM", "error: " + errorDetails(event)));
    error = true;
  }
  if (!event.phase.empty()) addText(logLine("ROOM", "room event " + event.phase));
  if (event.phase == "connected") {
    userConnected = true;
    if (event.roomId) userRoomId = *event.roomId;
  }
  // Any event that names a room fills the id, even before "connected" arrives, so a known room
  // does not yet mean userConnected.
  if (event.roomId) {
    addText(logLine("ROOM", "room " + *event.roomId));
    userRoomId = *event.roomId;
  }
}

void GamesService::invitationsListener(const GamesServiceEvent& event) {
  std::string line = "invitation event " + event.phase;
  if (event.isError) line += ", error: " + errorDetails(event);
  // A withdrawn invitation is only logged: a toast "New Invitation From
  // Removed" would tell the player the opposite of what happened.
  if (event.phase == "invitationRemoved") line += ", invitation removed";
  if (event.invitationId) line += ", invitation id " + *event.invitationId;
  if (event.invitation) line += ", invitation " + event.invitation->id;
  addText(logLine("INVITATION", line));
  if (event.invitation) {
    peerInvitationId = event.invitation->id;
    peerInvitationName = event.invitation->senderName;
    noticeInvitation(peerInvitationName);
  }
  // Applied last, so a bare id wins over the one in the invitation record. On its own it changes
  // the pending invitation without a notice, since it brings no name.
  if (event.invitationId) peerInvitationId = *event.invitationId;
}

// A banner and a toast for each invitation would pile up under a flood of
// them: one notice goes out, then nothing for kInvitationNoticeGapMs, after
// which the newest invitation of the gap (if any) has its notice.
void GamesService::noticeInvitation(const std::string& name) {
  // Overwrites whatever was held. If A arrives at 0 ms, B at 1000 and C at 3000, A is shown at
  // once, C at 4000, and B never.
  heldNotice_ = name;
  if (noticeGap_.isOpen()) return;
  raiseHeldNotice();
}

void GamesService::raiseHeldNotice() {
  // Nothing came during the gap, so the scope stays closed and the next invitation is shown at
  // once.
  if (!heldNotice_) return;
  noticeGap_ = engine::Scope::open();
  if (!notificationOkay) {
    // Banners are held back (a battle, a run): the newest invitation waits
    // here on the banners' beat, instead of one waiting notice per invitation.
    noticeGap_.after(kBannerRetryMs, [this] {
      noticeGap_.close();
      raiseHeldNotice();
    });
    return;
  }
  const std::string name = std::move(*heldNotice_);
  // Moving the text out leaves the optional engaged, so without the reset the end of the gap would
  // raise a notice again.
  heldNotice_.reset();
  noticeGap_.after(kInvitationNoticeGapMs, [this] {
    noticeGap_.close();
    raiseHeldNotice();
  });
  createNotification2("Invitation From " + name);
  showInviteNotification(name);
}

void GamesService::selectPlayersListener(const GamesServiceEvent& event) {
  if (event.isError) {
    error = true;
    addText(logLine("SELECT", "error: " + errorDetails(event)));
    return;
  }
  // Chosen players take precedence over automatch settings, and a result with neither asks for no
  // room.
  if (!event.playerIds.empty()) {
    addText(logLine("SELECT", "players chosen"));
    for (const auto& id : event.playerIds) {
      addText(logLine("SELECT", "player " + id));
      createRoom({.playerIds = event.playerIds});
    }
    return;
  }
  if (event.automatch) {
    addText(logLine("SELECT", "automatch, least " + std::to_string(event.automatch->least) + ", most " +
                                  std::to_string(event.automatch->most)));
    createRoom({.automatch = event.automatch});
  }
}

void GamesService::getAccountNameListener(const GamesServiceEvent& event) {
  addText(logLine("ACCOUNT", "account event"));
  if (event.isError) addText(logLine("ACCOUNT", "error: " + errorDetails(event)));
  if (event.accountName) {
    addText(logLine("ACCOUNT", "account name " + *event.accountName));
    accountName = *event.accountName;
  }
}

void GamesService::playerInfoListener(const GamesServiceEvent& event) {
  addText(logLine("PLAYERINFO", "player event"));
  if (event.isError) addText(logLine("PLAYERINFO", "error: " + errorDetails(event)));
  // The last non-empty id wins: for "", "a", "b" userID ends as "b". An empty list leaves it
  // unchanged.
  for (const auto& id : event.playerIds) {
    if (id.empty()) continue;
    addText(logLine("PLAYERINFO", "player " + id));
    userID = id;
  }
}

void GamesService::reliableMessageListener(const GamesServiceEvent& event) {
  // Success is silent, and a failed message is logged but not sent again.
  if (event.isError) addText(logLine("RELIABLE", "error: " + errorDetails(event)));
}

void setUpGamesService(std::shared_ptr<GamesServiceSystem> system) {
  gamesService = GamesService{};  // the old record's per-frame listener goes with its scope
  resetBanners();
  gamesService.system = system ? std::move(system) : makeUnavailableGamesService();
  const float width = engine::display::contentWidth() - 100;
  gamesService.errorText = engine::display::newText({
      .text = "",
      .x = engine::display::contentCenterX(),
      .y = engine::display::contentCenterY(),
      .width = width,
      .font = engine::Font::standard(),
      .fontSize = 28,
  });
  gamesService.errorText->anchorY = 1;  // bottom edge on the centre line
  gamesService.errorText->alpha = 0;
  gamesService.errorText->name = "gamesServiceLog";
}

}  // namespace battle
