// The service records made at load: randomNumber, gamesService and
// cloudClient, inert until their subsystems connect them.
#include "app/startup.h"
#include "battle/games_service.h"
#include "battle/random_number.h"
#include "lobby/cloud_client.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using battle::gamesService;
using lobby::cloudClient;

TEST_F(AppTest, TheRecordsStartEmptyAndNothingIsAskedOfTheServicesAtLoad) {
  battle::randomNumber.number = std::int64_t{42};
  battle::randomNumber.isError = true;
  app::startApp();

  EXPECT_TRUE(std::holds_alternative<std::monostate>(battle::randomNumber.number));
  EXPECT_FALSE(battle::randomNumber.isError);

  EXPECT_EQ(gamesService.receivedMessages, std::vector<std::string>{""});
  EXPECT_TRUE(gamesService.userID.empty());
  EXPECT_FALSE(gamesService.error);
  EXPECT_TRUE(gamesService.notificationOkay);
  EXPECT_FALSE(gamesService.isInit);
  EXPECT_FALSE(gamesService.peerJoined);
  ASSERT_TRUE(gamesService.system);
  EXPECT_FALSE(gamesService.system->isSignedIn());
  gamesService.showInviteNotification(std::nullopt);  // does nothing until the pet screen replaces it

  // The hidden log: alpha 0, bottom edge on the centre line, 540 wide.
  const auto& log = gamesService.errorText;
  ASSERT_TRUE(log);
  EXPECT_EQ(log->alpha, 0);
  EXPECT_EQ(log->text(), "");
  EXPECT_EQ(log->x, 320);
  EXPECT_EQ(log->y, 576);
  EXPECT_EQ(log->anchorY, 1);
  EXPECT_EQ(log->wrapWidth(), 540);
  EXPECT_EQ(log->fontSize(), 28);
  EXPECT_EQ(log->font(), engine::Font::standard());
  for (const auto& line : consoleLines()) EXPECT_NE(line.rfind(battle::kGamesLogTag, 0), 0u) << line;
}

TEST_F(AppTest, InitLogsItsSetUpAndThatSignInIsUnavailable) {
  app::startApp();
  gamesService.peerJoined = true;
  gamesService.userRoomId = "room";
  clearConsole();
  gamesService.init();

  ASSERT_GE(consoleLines().size(), 2u);
  for (const auto& line : consoleLines()) EXPECT_EQ(line.rfind("GAMES INIT: ", 0), 0u) << line;
  EXPECT_NE(consoleLines().back().find("sign-in is unavailable"), std::string::npos);
  EXPECT_FALSE(gamesService.isInit);
  EXPECT_FALSE(gamesService.peerJoined);  // the match fields are reset
  EXPECT_TRUE(gamesService.userRoomId.empty());
  // Every console line also went to the log text, each after a line break.
  std::string expected;
  for (const auto& line : consoleLines()) expected += "\n" + line;
  EXPECT_EQ(gamesService.errorText->text(), expected);
  EXPECT_EQ(gamesService.errorText->alpha, 0);  // still hidden
}

TEST_F(AppTest, TheLeaderboardAndTheInboxReportAnError) {
  app::startApp();
  std::vector<battle::GamesServiceEvent> events;
  auto listener = [&](const battle::GamesServiceEvent& e) { events.push_back(e); };
  gamesService.system->submitScore("voxa-r9.highest-level", 12, listener);
  gamesService.system->showLeaderboard("voxa-r9.highest-level", listener);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, "submitScore");
  EXPECT_EQ(events[1].type, "showLeaderboard");
  for (const auto& e : events) {
    EXPECT_TRUE(e.isError);
    EXPECT_EQ(e.errorCode, battle::kGamesServiceUnavailableCode);
  }

  clearConsole();
  gamesService.showInvitations();
  ASSERT_EQ(consoleLines().size(), 1u);
  EXPECT_EQ(consoleLines()[0].rfind("GAMES SHOWINVITES: error: ", 0), 0u);
}

TEST_F(AppTest, TheCloudClientHoldsTheSettingsCredentialsAndIsPolledEveryFrame) {
  app::startApp();
  EXPECT_TRUE(cloudClient.isInitialised());
  EXPECT_TRUE(cloudClient.holdsCredentials(kTestApiKey, kTestSecretKey));
  EXPECT_FALSE(cloudClient.holdsCredentials(kTestApiKey, kTestApiKey));
  EXPECT_FALSE(cloudClient.isConnected());
  EXPECT_EQ(cloudClient.connectionState(), "not connected");

  EXPECT_EQ(cloudClient.pollCount(), 0u);
  advanceFrames(10);
  EXPECT_EQ(cloudClient.pollCount(), 10u);
  runUntil(20000);  // through the boot screen and the hand-over: still polled
  EXPECT_EQ(cloudClient.pollCount(), frame());

  // A second set-up replaces the first listener instead of adding one.
  lobby::setUpCloudClient(kTestApiKey, kTestSecretKey);
  advanceFrames(5);
  EXPECT_EQ(cloudClient.pollCount(), 5u);
}

TEST_F(AppTest, TheCredentialsAreNeverPrinted) {
  app::startApp();
  gamesService.init();
  runUntil(2000);
  for (const auto& line : consoleLines()) {
    EXPECT_EQ(line.find(kTestApiKey), std::string::npos);
    EXPECT_EQ(line.find(kTestSecretKey), std::string::npos);
  }
  EXPECT_EQ(gamesService.errorText->text().find(kTestSecretKey), std::string::npos);
}

}  // namespace
}  // namespace apptest
