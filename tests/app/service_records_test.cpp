// The service records made at load: randomNumber, gamesService and
// cloudClient, inert until their subsystems use them.
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <functional>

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

// Network waits are real time: frames with a short pause between them.
bool advanceUntilReal(test::Harness& h, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    h.advanceFrames(1);
    ::poll(nullptr, 0, 1);
  }
  return true;
}

bool hasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

TEST_F(AppTest, InitResetsTheMatchFieldsAndSignsInWhichFailsWithoutAServer) {
  app::startApp();
  gamesService.peerJoined = true;
  gamesService.userRoomId = "room";
  clearConsole();
  gamesService.init();

  // The wrapper's lines, and the client's own (which stay out of the log text).
  std::vector<std::string> wrapperLines;
  for (const auto& line : consoleLines()) {
    if (line.rfind("GAMES ", 0) == 0) wrapperLines.push_back(line);
    else EXPECT_EQ(line.rfind("ONLINE ", 0), 0u) << line;
  }
  ASSERT_GE(wrapperLines.size(), 2u);
  EXPECT_TRUE(gamesService.isInit);
  EXPECT_FALSE(gamesService.peerJoined);  // the match fields are reset
  EXPECT_TRUE(gamesService.userRoomId.empty());
  // Every line of the wrapper also went to the log text, each after a line break.
  std::string expected;
  for (const auto& line : wrapperLines) expected += "\n" + line;
  EXPECT_EQ(gamesService.logText(), expected);
  EXPECT_EQ(gamesService.errorText->text(), expected);  // the text object took it
  EXPECT_EQ(gamesService.errorText->alpha, 0);  // still hidden

  // Nothing listens at the configured server: the sign-in error is logged,
  // and connect() keeps answering false.
  ASSERT_TRUE(advanceUntilReal(*this, [&] { return hasLineStarting(consoleLines(), "GAMES LOGIN: error: "); }));
  EXPECT_FALSE(gamesService.connect());
  EXPECT_FALSE(gamesService.system->isSignedIn());
}

TEST_F(AppTest, TheLogKeepsItsLastThreeHundredLines) {
  app::startApp();
  for (int i = 0; i < 1000; ++i) gamesService.addText("line " + std::to_string(i));
  const std::string& text = gamesService.logText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 300);
  EXPECT_EQ(text.rfind("\nline 700\n", 0), 0u);
  EXPECT_TRUE(text.ends_with("\nline 999"));
}

TEST_F(AppTest, WithoutAConnectionTheLeaderboardReportsAnErrorAndTheInboxShowsNoInvitations) {
  app::startApp();
  std::vector<battle::GamesServiceEvent> events;
  gamesService.system->submitScore("voxa-r9.highest-level", 12,
                                   [&](const battle::GamesServiceEvent& e) { events.push_back(e); });
  ASSERT_TRUE(advanceUntilReal(*this, [&] { return !events.empty(); }));
  EXPECT_EQ(events[0].type, "submitScore");
  EXPECT_TRUE(events[0].isError);

  clearConsole();
  gamesService.showInvitations();
  EXPECT_TRUE(printed("GAMES SHOWINVITES: invitations shown"));
  EXPECT_TRUE(findByText("No invitations"));
  ASSERT_TRUE(tap(findByText("Close")));
  EXPECT_FALSE(findByText("No invitations"));
  EXPECT_TRUE(printed("GAMES SHOWINVITES: invitations closed"));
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
  EXPECT_EQ(gamesService.logText().find(kTestSecretKey), std::string::npos);
}

}  // namespace
}  // namespace apptest
