// The connecting screen and the handshake against a games service that the
// test plays: the watches' counts, the back button at every stage, the
// checks on the peer's PeerInfo and the host decision.
#include <algorithm>

#include "battle/growth.h"
#include "care/battle_menu.h"
#include "tests/onlinebattle/online_fixture.h"

namespace onlinetest {
namespace {

using battle::gamesService;
using care::OnlineStart;

class OnlineStart_ : public OnlineStartTest {};

TEST_F(OnlineStart_, TheScreenShowsTheLogAndItsBackGivesThePetScreenBack) {
  battle::startOnlineBattle(OnlineStart::PlayerPicker);
  EXPECT_TRUE(pet::build().isBusy);
  advanceFrames(2);
  auto text = std::dynamic_pointer_cast<engine::Text>(findByName("connectingText"));
  ASSERT_TRUE(text);
  EXPECT_TRUE(text->text().starts_with("Connecting...\n"));
  EXPECT_NE(text->text().find("GAMES ONLINE: starting, mode player picker"), std::string::npos);
  EXPECT_TRUE(findByName("connectingPanel"));
  EXPECT_EQ(fake->pickers, 1);  // signed in at once: the picker opens
  ASSERT_TRUE(tap(findByName("connectBackButton")));
  EXPECT_FALSE(findByName("connectingPanel"));
  EXPECT_FALSE(pet::build().isBusy);
  EXPECT_EQ(care::battleButtonHandler(), care::BattleButtonHandler::BattleButtonTouch);
  EXPECT_FALSE(battle::onlineAttemptRunning());
}

TEST_F(OnlineStart_, SignInThatNeverCompletesConnectsFiveTimesAndGivesUpAtFrame155) {
  // With signsIn off the fake counts the call and returns without calling the listener, so the
  // attempt meets silence, not a refusal, and only its own frame count can end it.
  fake->signsIn = fake->signedIn = false;
  battle::startOnlineBattle(OnlineStart::PlayerPicker);
  const auto first = frame();
  auto connects = [this] {
    return static_cast<int>(std::count_if(consoleLines().begin(), consoleLines().end(),
                                          [](const std::string& l) { return l.starts_with("GAMES CONNECT: connecting"); }));
  };
  EXPECT_EQ(connects(), 1);
  // Splitting the wait into 154 frames and then 1 pins the give-up to a single frame: the error
  // must be absent after 154 and present after 155.
  advanceFrames(154);
  EXPECT_EQ(connects(), 5);
  EXPECT_FALSE(printed("GAMES ONLINE: connection error: could not sign in"));
  advanceFrames(1);
  EXPECT_EQ(frame() - first, 155u);
  EXPECT_TRUE(printed("GAMES ONLINE: connection error: could not sign in"));
  // The connect count must stay at 5 here, which shows that the watch has ended and is not just
  // between two tries.
  advanceFrames(100);
  EXPECT_EQ(connects(), 5);
  EXPECT_TRUE(findByName("connectBackButton"));  // the way out stays
}

TEST_F(OnlineStart_, JoiningWithoutAnInvitationTriesTwentyOneFramesAndWithOneJoinsAtOnce) {
  battle::startOnlineBattle(OnlineStart::AwaitInvitation);
  // More frames than the 21 tries need, so an exact count of 21 also shows that the trying stops
  // by itself.
  advanceFrames(40);
  EXPECT_EQ(countOf("GAMES JOINPLAYER: no invitation id found"), 21);
  EXPECT_TRUE(printed("GAMES ONLINE: no invitations"));
  EXPECT_EQ(fake->joins, 0);
  ASSERT_TRUE(tap(findByName("connectBackButton")));

  // The invitation arrives while no attempt runs, so it has to be kept until the next start, which
  // joins with it instead of trying again.
  fake->invite();
  battle::startOnlineBattle(OnlineStart::AwaitInvitation);
  advanceFrames(3);
  EXPECT_EQ(fake->joins, 1);
  EXPECT_TRUE(printed("GAMES ONLINE: invitation accepted"));
}

TEST_F(OnlineStart_, BackAtEveryStageLeavesNothingRunningAndClosesAnOpenMatchOnce) {
  struct Stage {
    const char* name;
    // Returns void because GoogleTest's ASSERT macros need that. A failed ASSERT in here leaves
    // only this lambda, and the loop below then goes on to its own checks.
    std::function<void()> reach;
    // 0 for the stages that end before openRoom has run, 1 for those where a room stands and has
    // to be left exactly once.
    int leaves;  // gameOver's room leave
  };
  const Stage stages[] = {
      {"signing in", [&] { fake->signsIn = fake->signedIn = false; battle::startOnlineBattle(OnlineStart::PlayerPicker); advanceFrames(40); }, 0},
      {"joining", [&] { battle::startOnlineBattle(OnlineStart::AwaitInvitation); advanceFrames(3); ASSERT_TRUE(printed("GAMES ONLINE: listening for invitations")); }, 0},
      {"opening the match", [&] { battle::startOnlineBattle(OnlineStart::Invite); advanceFrames(5); fake->openRoom(); advanceFrames(5); }, 1},
      {"fetching the number", [&] {
         numbers.setMode(test::HttpStandIn::Mode::Silent);
         battle::startOnlineBattle(OnlineStart::Invite);
         advanceFrames(2);
         fake->openRoom();
         advanceFrames(1);
         fake->fromPeer(battle::kMessageTest);
         advanceFrames(5);
         ASSERT_TRUE(printed("GAMES ONLINE: getting the random number"));
       }, 1},
      {"waiting for the peer info", [&] { ASSERT_TRUE(untilPeerInfoSent(OnlineStart::Invite)); advanceFrames(100); }, 1},
  };
  for (const auto& stage : stages) {
    SCOPED_TRACE(stage.name);
    fake->signsIn = fake->signedIn = true;
    fake->leaves = 0;
    numbers.setMode(test::HttpStandIn::Mode::Good);
    advanceFrames(2);
    // Taken anew for each stage, after two frames for the previous one to settle. The counts must
    // be back at exactly this value once the back button has ended the attempt.
    const auto before = engine().liveCounts();
    stage.reach();
    ASSERT_TRUE(battle::onlineAttemptRunning());
    ASSERT_TRUE(tap(findByName("connectBackButton")));
    advanceFrames(2);
    EXPECT_EQ(engine().liveCounts(), before);
    EXPECT_EQ(fake->leaves, stage.leaves);
    EXPECT_FALSE(pet::build().isBusy);
    EXPECT_FALSE(battle::growth().fightInProgress);
    // Nothing of the abandoned attempt acts later: no PeerInfo goes out.
    const auto sent = fake->sent.size();
    // Longer than the 155 frames of the sign-in watch and than two 71-frame passes of the peer
    // info watch, so a watch left running would have had its turn.
    advanceFrames(200);
    EXPECT_EQ(fake->sent.size(), sent);
  }
}

TEST_F(OnlineStart_, ABadPeerInfoEndsTheAttemptWithGameOverAndTheBackButton) {
  ASSERT_TRUE(untilPeerInfoSent());
  // Only the species is wrong. Level, time and number keep peerInfoText's good defaults, so the
  // refusal can come from no other check.
  fake->fromPeer(peerInfoText("notAPet"));
  // The watch first looks 71 frames after the PeerInfo went out, so 72 frames take the attempt
  // just past the pass that reads this payload.
  advanceFrames(72);
  EXPECT_TRUE(printed("GAMES ONLINE: the peer info is not good: zindle is not a species of the opponent pool"));
  // The attempt has left the room by itself at this point, before anyone taps the back button.
  EXPECT_EQ(fake->leaves, 1);
  EXPECT_TRUE(findByName("connectBackButton"));
  advanceFrames(200);
  EXPECT_FALSE(battle::BATTLING);
  ASSERT_TRUE(tap(findByName("connectBackButton")));
  EXPECT_FALSE(pet::build().isBusy);
}

TEST_F(OnlineStart_, APeerInfoFarAheadIsRefusedOneWithinThirtySecondsStarts) {
  ASSERT_TRUE(untilPeerInfoSent());
  fake->fromPeer(peerInfoText("embrik", 12, 2222222222, 40));
  advanceFrames(72);
  EXPECT_TRUE(printed("GAMES ONLINE: the peer info is not good: time is more than 30 s ahead"));
  ASSERT_TRUE(tap(findByName("connectBackButton")));
  // ownPeerInfo returns the first PeerInfo in the record. With the first attempt's still there,
  // untilPeerInfoSent would report success before the second attempt had sent its own.
  fake->sent.clear();
  ASSERT_TRUE(untilPeerInfoSent());
  // 30 s ahead is the edge of what is accepted. The clock only moves on until the pass reads it,
  // so the lead is at most 30 by then.
  fake->fromPeer(peerInfoText("cornip", 7, 1111111111, 30));
  advanceFrames(72);
  EXPECT_TRUE(printed("GAMES ONLINE: found the peer info"));
  EXPECT_TRUE(printed("GAMES ONLINE: peer species cronip"));  // as the game's texts name it
  EXPECT_TRUE(printed("GAMES ONLINE: host true"));            // 3141526535 against 1111111111
  EXPECT_FALSE(findByName("connectBackButton"));
}

TEST_F(OnlineStart_, ThePeerInfoWatchPassesEverySeventyOneFramesReadsEachEntryOnceAndStopsAfterEleven) {
  ASSERT_TRUE(untilPeerInfoSent());
  // Matches by prefix because the pass number ends the line, while countOf below compares whole
  // lines.
  const auto passes = [this] {
    int n = 0;
    for (const auto& l : consoleLines()) n += l.starts_with("GAMES ONLINE: looking for the peer info, pass ");
    return n;
  };
  const std::string entry0 = "GAMES ONLINE: entry 0: ", entry1 = "GAMES ONLINE: entry 1: Message Test";
  advanceFrames(70);
  EXPECT_EQ(passes(), 0);
  advanceFrames(1);
  EXPECT_EQ(passes(), 1);
  EXPECT_EQ(countOf(entry0), 1);
  EXPECT_EQ(countOf(entry1), 1);
  // Arrives after the first pass, so it becomes entry 2, behind the two entries which that pass
  // has already read.
  fake->fromPeer("not a peer info either");
  // One pass is done, and ten more at 71 frames each bring the count to 11, the last pass before
  // the watch gives up.
  advanceFrames(71 * 10);
  EXPECT_EQ(passes(), 11);
  // A later pass reads only what came since: each entry once.
  EXPECT_EQ(countOf(entry0), 1);
  EXPECT_EQ(countOf(entry1), 1);
  EXPECT_EQ(countOf("GAMES ONLINE: entry 2: not a peer info either"), 1);
  EXPECT_TRUE(printed("GAMES ONLINE: no peer info from the peer"));
  advanceFrames(200);
  EXPECT_EQ(passes(), 11);
}

TEST_F(OnlineStart_, FiveFailedRequestsLeaveErrorAndNothingIsSent) {
  numbers.setMode(test::HttpStandIn::Mode::Status500);
  battle::startOnlineBattle(OnlineStart::PlayerPicker);
  advanceFrames(2);
  fake->openRoom();
  advanceFrames(1);
  fake->fromPeer(battle::kMessageTest);
  // The requests travel over a real loopback connection, so frames alone are not enough: untilReal
  // lets a little wall time pass between them.
  ASSERT_TRUE(untilReal([this] { return printed("GAMES ONLINE: could not get a random number, try again later"); }));
  EXPECT_EQ(numbers.requests(), 5);
  EXPECT_FALSE(ownPeerInfo());
  // An "error" left by this attempt does not end the next one at once.
  ASSERT_TRUE(tap(findByName("connectBackButton")));
  numbers.setMode(test::HttpStandIn::Mode::Good);
  // The first attempt printed the very line whose absence is checked at the end, so it has to go
  // before the second attempt starts.
  clearConsole();
  ASSERT_TRUE(untilPeerInfoSent());
  EXPECT_FALSE(printed("GAMES ONLINE: could not get a random number, try again later"));
}

TEST_F(OnlineStart_, ANumberLeftByAnEarlierAttemptIsNotTaken) {
  battle::randomNumber.number = std::int64_t{1111111111};
  ASSERT_TRUE(untilPeerInfoSent());
  EXPECT_EQ(ownPeerInfo()->randomNumber, 3141526535);  // the stand-in's reply to this attempt
  EXPECT_EQ(numbers.requests(), 1);
}

TEST_F(OnlineStart_, TheBattleButtonRefusesReleasesWhileAnAttemptRuns) {
  battle::startOnlineBattle(OnlineStart::AwaitInvitation);
  advanceFrames(2);
  auto button = pet::build().battleButtonTouch;
  ASSERT_TRUE(button);
  // The tap itself must succeed. The refusal shows only in what follows: no menu opens, no battle
  // begins and the attempt runs on.
  ASSERT_TRUE(tap(button));
  advanceMs(500);
  EXPECT_FALSE(findByName("battleMenu"));
  EXPECT_FALSE(battle::BATTLING);
  EXPECT_TRUE(battle::onlineAttemptRunning());
}

TEST_F(OnlineStart_, EqualNumbersTimesAndAliasesEndTheAttempt) {
  ASSERT_TRUE(untilPeerInfoSent());
  const auto own = *ownPeerInfo();
  // Echoes this side's number, time and alias, the three values that decide the host. The level
  // differs (3 against 12) and does not break the tie.
  fake->fromPeer(battle::encodePeerInfo({.zindle = "embrik", .level = 3, .alias = own.alias, .time = own.time,
                                         .randomNumber = own.randomNumber}));
  advanceFrames(72);
  EXPECT_TRUE(printed("GAMES ONLINE: both sides drew the same number, time and alias: nobody hosts"));
  EXPECT_EQ(fake->leaves, 1);
  EXPECT_TRUE(findByName("connectBackButton"));
}

// A peer's flood on the connecting screen: every payload is kept for the
// handshake, but the log shows only its newest lines, cut short, and lays
// them out once a frame; the screen's back button answers at once.
TEST_F(OnlineStart_, AFloodOfPayloadsOnTheConnectingScreenCostsLittleAndBackStillAnswers) {
  ASSERT_TRUE(untilPeerInfoSent());
  const auto started = std::chrono::steady_clock::now();
  // Payloads 0, 100, 200 and 300 are 60000 bytes long and the other 396 are short. No frame runs
  // in between, so work done for each payload shows up in the time measured.
  for (int i = 0; i < 400; ++i) fake->fromPeer(i % 100 == 0 ? std::string(60000, 'J') : "junk " + std::to_string(i));
  advanceFrames(1);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(ms, 500) << "400 payloads and a frame took " << ms << " ms";
  EXPECT_EQ(gamesService.receivedMessages.size(), 402u);  // "", "Message Test" and the flood
  // Index 2 is the flood's first payload, a long one, since two entries came before it. Shortening
  // applies to the log and not to this list.
  EXPECT_EQ(gamesService.receivedMessages[2].size(), 60000u);  // kept whole for its reader
  auto text = std::dynamic_pointer_cast<engine::Text>(findByName("connectingText"));
  ASSERT_TRUE(text);
  EXPECT_NE(text->text().find("GAMES MESSAGE: payload junk 399"), std::string::npos);
  EXPECT_EQ(std::count(text->text().begin(), text->text().end(), '\n'),
            static_cast<long>(battle::kConnectingLogLines));
  // Each line may take its byte limit plus a line break. The extra 20 leaves room for the heading
  // "Connecting..." and its break, 14 characters.
  EXPECT_LT(text->text().size(), battle::kConnectingLogLines * (battle::kGamesLogLineBytes + 1) + 20);
  const std::string& log = gamesService.logText();
  // The service's own log has a line limit of its own, separate from the number of lines the
  // connecting screen shows.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), static_cast<long>(battle::kGamesLogLines));
  ASSERT_TRUE(tap(findByName("connectBackButton")));
  EXPECT_FALSE(battle::onlineAttemptRunning());
}

}  // namespace
}  // namespace onlinetest
