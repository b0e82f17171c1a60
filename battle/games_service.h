#pragma once
// gamesService: the one table through which the game talks to the games
// service (sign-in, two-player rooms, invitations, reliable messages, the
// leaderboard). It is made once while the app loads and lives for the whole
// run; nothing in it is called at load.
//
// `system` is the platform handle. The game's own runs it on the online
// server (online_games_system.h); until one is installed, and in tests that
// want no network, a stand-in answers every request with an error.
//
// An online match: initMultiConncetion resets the match fields and starts
// the per-frame startGameListener -> a room is created (picker, automatch,
// lobby) or joined (invitation) -> the listeners fill userRoomId, peerRoomId,
// participantId, userConnected, peerConnected -> startGameListener sends
// "Message Test" -> payloads flow through send and receivedMessages ->
// gameOver leaves the room.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/display/text.h"
#include "engine/scene/scope.h"

namespace battle {

// The least and most other players of an automatch.
struct AutomatchSettings {
  int least = 1;
  int most = 1;
};

// A pending invitation: its id (the room) and the inviting player's name.
struct InvitationRecord {
  std::string id;
  std::string senderName;
};

// What the games service reports to a listener. One event may carry several
// parts; a listener looks only at the parts it knows.
struct GamesServiceEvent {
  std::string type{};  // "init", "login", "message", "peer", "room", "invitation", "selectPlayers", ...
  bool isError = false;
  std::string errorMessage{};
  int errorCode = 0;
  // What happened: "signedIn", "signedOut", "cancelled"; "connected",
  // "allPeersConnected", "peersDisconnected", "joined", "left", "created";
  // "invitationReceived", "invitationRemoved"; "shown".
  std::string phase{};
  std::optional<std::string> payload{}, participantId{}, roomId{}, invitationId{}, accountName{};
  std::optional<InvitationRecord> invitation{};
  std::vector<std::string> playerIds{};  // picker result, or loaded players
  std::optional<AutomatchSettings> automatch{};
  bool reliable = false;
};
using GamesServiceListener = std::function<void(const GamesServiceEvent&)>;

// What createRoom asks for: players to invite, or an automatch.
struct RoomRequest {
  std::vector<std::string> playerIds{};
  std::optional<AutomatchSettings> automatch{};
};

// The games service as the wrapper uses it (the platform handle).
class GamesServiceSystem {
 public:
  virtual ~GamesServiceSystem() = default;
  // Starts the service; the listener gets one "init" event.
  virtual void initialise(GamesServiceListener listener) = 0;
  // A user-initiated sign-in; the listener gets "login" events.
  virtual void signIn(GamesServiceListener listener) = 0;
  virtual bool isSignedIn() const = 0;
  virtual void accountName(GamesServiceListener listener) = 0;
  virtual void loadPlayer(GamesServiceListener listener) = 0;
  virtual void setRealtimeListeners(GamesServiceListener message, GamesServiceListener peer,
                                    GamesServiceListener room) = 0;
  virtual void setInvitationsListener(GamesServiceListener listener) = 0;
  virtual void createRoom(const RoomRequest& request) = 0;
  // The player picker (its own screen): one result event.
  virtual void selectPlayers(int least, int most, bool automatch, GamesServiceListener listener) = 0;
  virtual void joinRoom(const std::string& invitationId) = 0;
  virtual void leaveRoom(const std::string& roomId) = 0;
  virtual void dismissInvitation(const std::string& invitationId) = 0;
  virtual void sendReliable(const std::string& roomId, const std::string& participantId, const std::string& payload,
                            GamesServiceListener listener) = 0;
  // The invitation inbox (its own screen).
  virtual void showInvitations(GamesServiceListener listener) = 0;
  // The leaderboard: submit a score (the listener gets a "submitScore" event
  // with its error flag) and show the board (its own screen).
  virtual void submitScore(const std::string& leaderboardId, std::int64_t score, GamesServiceListener listener) = 0;
  virtual void showLeaderboard(const std::string& leaderboardId, GamesServiceListener listener) = 0;
};

// The stand-in: never signed in, and every request answered at once with an
// error event.
std::shared_ptr<GamesServiceSystem> makeUnavailableGamesService();
inline constexpr int kGamesServiceUnavailableCode = 1;
inline constexpr const char* kGamesServiceUnavailableMessage = "no games service is connected, sign-in is unavailable";

// Every line of the wrapper's log starts with this tag and an area word
// ("GAMES INIT: ...", "GAMES SHOWINVITES: ...").
inline constexpr const char* kGamesLogTag = "GAMES";
// The log keeps its last lines only: waits add one line every frame.
inline constexpr std::size_t kGamesLogLines = 300;
// A longer line is cut with an ellipsis, in the log and on the console (a
// peer chooses payloads and names).
inline constexpr std::size_t kGamesLogLineBytes = 300;
// What a peer can leave waiting: a payload is dropped when a match holds
// this many already, or when the payloads not yet released hold this many
// bytes (a flood faster than the readers).
inline constexpr std::size_t kMaxReceivedPayloads = 100000;
inline constexpr std::size_t kMaxWaitingPayloadBytes = 8 * 1024 * 1024;
// An invitation notice (banner and toast) at most this often; a newer
// invitation within the gap waits for its end, the newest one held. While
// banners are held back the newest waits likewise.
inline constexpr double kInvitationNoticeGapMs = 4000;
// The first payload of each side once the room is ready.
inline constexpr const char* kMessageTest = "Message Test";

// How an online match opens (the online start's mode).
enum class MatchMode {
  Picker,  // the player picker (automatch allowed)
  Invite,  // the inviting side of a lobby invitation: the lobby makes the room
  Join,    // joining the pending invitation
};

struct GamesService {
  // The diagnostic log's text object: hidden (alpha 0), centred
  // horizontally with its bottom edge on the content centre line, 100 units
  // narrower than the content, wrapping, default font, size 28. Laying out
  // a wrapped text costs, so the lines are kept apart and the text takes
  // them only when logText() asks. The online connecting screen empties the
  // log and shows its newest lines.
  std::shared_ptr<engine::Text> errorText{};
  // Payloads from the peer behind one empty first entry; readers notice a
  // new payload by the list growing. A reader that is done with a payload
  // releases it (its text emptied, its place kept).
  std::vector<std::string> receivedMessages{std::string()};
  // The platform handle.
  std::shared_ptr<GamesServiceSystem> system{};
  bool error = false;
  std::string userID{};
  // The invitation toast; does nothing until the pet screen puts its own in.
  std::function<void(const std::optional<std::string>& name)> showInviteNotification =
      [](const std::optional<std::string>&) {};
  bool isInit = false;
  // Slide-in banners may show; the battles and the runner turn it off
  // while they run.
  bool notificationOkay = true;

  // Match fields (reset by initFunctions and initMultiConncetion).
  bool peerConnected = false;
  bool userConnected = false;
  bool peerJoined = false;
  std::string peerInvitationId{};
  std::string peerInvitationName{};
  std::string accountName{};
  std::string peerRoomId{};
  std::string userRoomId{};
  std::string participantId{};
  // The proposed start of an online battle, in whole seconds of the clock.
  std::optional<std::int64_t> startTime{};
  // The last requests of each kind, as they went to the platform.
  std::optional<RoomRequest> createRoomParams{};
  std::optional<AutomatchSettings> selectPlayerParams{};

  // --- operations, in the order a match uses them ---
  void init();
  void initFunctions();
  void initCallBack(const GamesServiceEvent& event);
  void loginCallBack(const GamesServiceEvent& event);
  void setListeners();
  // True while signed in; otherwise starts initialisation or sign-in.
  bool connect();
  void initMultiConncetion(MatchMode mode);
  void selectPlayers();
  void createRoom(const RoomRequest& params);
  void joinPlayer();
  void initStartGameListener();
  void send(const std::string& payload);
  void gameOver();
  void showInvitations();
  void getAccountName();
  void getPlayerInfo();
  // Adds the line to the log (keeping the last 300 lines, each cut to 300
  // bytes) and writes it to the console. Nothing is laid out here.
  void addText(const std::string& line);
  // The whole log, each line after a line break; errorText takes it now if
  // it changed.
  const std::string& logText();
  // The newest `count` lines, each after a line break.
  std::string newestLogLines(std::size_t count) const;
  // Moves with every line added: a reader shows the log again only when it moved.
  std::uint64_t logRevision() const { return logRevision_; }
  void clearLog();
  // A reader is done with receivedMessages[index]: its text is let go.
  void releasePayload(std::size_t index);

  // --- listeners ---
  void messageListener(const GamesServiceEvent& event);
  void peerListener(const GamesServiceEvent& event);
  void roomListener(const GamesServiceEvent& event);
  void invitationsListener(const GamesServiceEvent& event);
  void selectPlayersListener(const GamesServiceEvent& event);
  void getAccountNameListener(const GamesServiceEvent& event);
  void playerInfoListener(const GamesServiceEvent& event);
  void reliableMessageListener(const GamesServiceEvent& event);

 private:
  // A room this player left: its later events change no match field.
  bool fromLeftRoom(const GamesServiceEvent& event) const;
  void startGameListener();
  void noticeInvitation(const std::string& name);
  void raiseHeldNotice();

  engine::Scope startGameScope_{};
  std::set<std::string> leftRooms_{};
  std::deque<std::string> logLines_{};
  std::size_t waitingPayloadBytes_ = 0;
  std::uint64_t logRevision_ = 0, textRevision_ = 0;
  std::string logText_{};
  // The invitation notice: the gap after the last one, and the one held.
  engine::Scope noticeGap_{};
  std::optional<std::string> heldNotice_{};
};

// The one record of the run.
extern GamesService gamesService;

// Start-up: makes the record afresh with its hidden log text (on the stage)
// and the given platform (the stand-in when none). Nothing is asked of it.
void setUpGamesService(std::shared_ptr<GamesServiceSystem> system = nullptr);

}  // namespace battle
