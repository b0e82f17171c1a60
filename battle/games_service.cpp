#include "battle/games_service.h"

#include "engine/core/log.h"
#include "engine/display/display.h"

namespace battle {
namespace {

std::string logLine(const char* area, const std::string& what) {
  return std::string(kGamesLogTag) + " " + area + ": " + what;
}

std::string errorDetails(const GamesServiceEvent& event) {
  return event.errorMessage + " (code " + std::to_string(event.errorCode) + ")";
}

class UnavailableGamesService final : public GamesServiceSystem {
 public:
  void initialise(GamesServiceListener listener) override { answer("init", listener); }
  bool isSignedIn() const override { return false; }
  void submitScore(const std::string&, std::int64_t, GamesServiceListener listener) override {
    answer("submitScore", listener);
  }
  void showLeaderboard(const std::string&, GamesServiceListener listener) override {
    answer("showLeaderboard", listener);
  }
  void showInvitations(GamesServiceListener listener) override { answer("showInvitations", listener); }

 private:
  static void answer(const char* type, const GamesServiceListener& listener) {
    if (!listener) return;
    listener(GamesServiceEvent{type, true, kGamesServiceUnavailableMessage, kGamesServiceUnavailableCode});
  }
};

}  // namespace

GamesService gamesService;

std::shared_ptr<GamesServiceSystem> makeUnavailableGamesService() {
  return std::make_shared<UnavailableGamesService>();
}

void GamesService::init() {
  addText(logLine("INIT", "setting up the games service"));
  initFunctions();
  if (!system) {
    addText(logLine("INIT", "error: no games service"));
    return;
  }
  addText(logLine("INIT", "starting the games service"));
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
  isInit = true;
  // Signing in comes with the real service; the stand-in never gets here.
}

void GamesService::addText(const std::string& line) {
  if (errorText) errorText->setText(errorText->text() + "\n" + line);
  engine::print(line);
}

void GamesService::showInvitations() {
  if (!system) return;
  system->showInvitations([this](const GamesServiceEvent& event) {
    if (event.isError) {
      addText(logLine("SHOWINVITES", "error: " + errorDetails(event)));
    } else {
      addText(logLine("SHOWINVITES", "invitations shown"));
    }
  });
}

void setUpGamesService() {
  gamesService = GamesService{};
  gamesService.system = makeUnavailableGamesService();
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
