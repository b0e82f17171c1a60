#pragma once
// gamesService: the one table through which the game talks to the phone's
// games service (sign-in, two-player rooms, invitations, reliable messages,
// the leaderboard). It is made once while the app loads and lives for the
// whole run; nothing in it is called at load.
//
// No games service is connected yet: `system` is a stand-in that answers
// every request with an error, so `init` logs its set-up and the report that
// sign-in is unavailable, and the leaderboard's submit and show report an
// error to their listeners. The online battle replaces `system` with a real
// connection later; the record's fields stay as they are.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/display/text.h"

namespace battle {

// What the games service reports to a listener.
struct GamesServiceEvent {
  std::string type{};  // "init", "submitScore", "showLeaderboard", "showInvitations", ...
  bool isError = false;
  std::string errorMessage{};
  int errorCode = 0;
};
using GamesServiceListener = std::function<void(const GamesServiceEvent&)>;

// The phone's games service as the wrapper uses it (the platform handle).
class GamesServiceSystem {
 public:
  virtual ~GamesServiceSystem() = default;
  // Starts the service; the listener gets one "init" event.
  virtual void initialise(GamesServiceListener listener) = 0;
  virtual bool isSignedIn() const = 0;
  // The leaderboard: submit a score (the listener gets a "submitScore" event
  // with its error flag) and show the board.
  virtual void submitScore(const std::string& leaderboardId, std::int64_t score, GamesServiceListener listener) = 0;
  virtual void showLeaderboard(const std::string& leaderboardId, GamesServiceListener listener) = 0;
  // The service's own invitation inbox.
  virtual void showInvitations(GamesServiceListener listener) = 0;
};

// The stand-in while no games service is connected: never signed in, and
// every request answered at once with an error event.
std::shared_ptr<GamesServiceSystem> makeUnavailableGamesService();
inline constexpr int kGamesServiceUnavailableCode = 1;
inline constexpr const char* kGamesServiceUnavailableMessage = "no games service is connected, sign-in is unavailable";

// Every line of the wrapper's log starts with this tag and an area word
// ("GAMES INIT: ...", "GAMES SHOWINVITES: ...").
inline constexpr const char* kGamesLogTag = "GAMES";

struct GamesService {
  // The diagnostic log: a hidden text (alpha 0), centred horizontally with
  // its bottom edge on the content centre line, 100 units narrower than the
  // content, wrapping, default font, size 28. The online connecting screen
  // empties and shows it.
  std::shared_ptr<engine::Text> errorText{};
  // Payloads from the peer behind one empty first entry; readers notice a
  // new payload by the list growing.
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

  // Match fields (reset by initFunctions).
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

  // Logs the set-up, resets the match fields and asks the service to start,
  // with initCallBack as its listener. The caller does not wait.
  void init();
  // Sets the match fields to their reset values.
  void initFunctions();
  // The service's answer to init: on success it is marked initialised; an
  // error is logged with its message and code.
  void initCallBack(const GamesServiceEvent& event);
  // Appends a line break and the line to errorText and writes the line to
  // the console.
  void addText(const std::string& line);
  // Opens the service's invitation inbox; what it reports is only logged.
  void showInvitations();
};

// The one record of the run.
extern GamesService gamesService;

// Start-up: makes the record afresh with its hidden log text (on the stage)
// and the stand-in service. Nothing is asked of the service.
void setUpGamesService();

}  // namespace battle
