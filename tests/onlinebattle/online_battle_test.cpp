// The online battle on this side, the test speaking for the peer: the
// messages it reads (all of them, in order, from after the PeerInfo), the
// answer wait, the power sent once, and the end of the battle.
#include <algorithm>
#include <functional>

#include "engine/platform/platform.h"

#include "battle/fight/battle_state.h"
#include "battle/growth.h"
#include "battle/online/online_battle.h"
#include "tests/onlinebattle/online_fixture.h"

namespace onlinetest {
namespace {

using battle::gamesService;
using care::OnlineStart;

class OnlineBattle : public OnlineStartTest {
 protected:
  // The handshake with a peer's embrik of level 12 (equal speeds) whose
  // number is lower than the stand-in's 3141526535: this side hosts and
  // attacks first. Runs until the first turn begins.
  bool untilFirstTurn(const std::vector<std::string>& earlyPayloads = {}) {
    if (!untilPeerInfoSent()) return false;
    fake->fromPeer(peerInfoText("embrik", 12, 2222222222));
    for (const auto& p : earlyPayloads) fake->fromPeer(p);
    return advanceUntil([this] { return printed("GAMES BATTLE: turn ally"); }, 30 * 30);
  }
  bool untilWaiting() {
    return advanceUntil([this] { return printedStart("GAMES BATTLE: waiting for the peer's dodge"); }, 30 * 10);
  }
  static std::shared_ptr<battle::BattleState> running() { return battle::currentBattle(); }
  // Runs frames, answering every wait of this side's attacks with a hit (the
  // peer never dodges), until done() holds.
  bool answeringHits(const std::function<bool()>& done, int maxFrames = 30 * 300) {
    std::size_t answered = 0;
    return advanceUntil(
        [&] {
          const auto asks = static_cast<std::size_t>(std::count_if(
              consoleLines().begin(), consoleLines().end(),
              [](const std::string& l) { return l.starts_with("GAMES BATTLE: waiting for the peer's dodge"); }));
          for (; answered < asks; ++answered) fake->fromPeer(battle::dodgeMessage(false));
          return done();
        },
        maxFrames);
  }
};

TEST_F(OnlineBattle, TheHostAttacksFirstOnEqualSpeedsAndSendsItsPowerOnce) {
  ASSERT_TRUE(untilFirstTurn());
  EXPECT_TRUE(printed("GAMES ONLINE: host true"));
  EXPECT_TRUE(battle::BATTLING);
  auto b = running();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->foe.name, "embrik");
  EXPECT_EQ(b->foe.level, 12);
  EXPECT_EQ(fake->sentCount(battle::powerMessage(10)), 1);  // no shakes: 10
  EXPECT_EQ(b->POWER_ADD, 10);
  EXPECT_FALSE(b->foe.powerValue);  // the peer's power has not come
  EXPECT_TRUE(alerts().empty());    // no shake tip online
  EXPECT_FALSE(save::miscIsTrue(2));
}

TEST_F(OnlineBattle, APowerThatCameBeforeTheBattleStartedCountsAndASecondOneDoesNot) {
  ASSERT_TRUE(untilFirstTurn({battle::powerMessage(80)}));
  auto b = running();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->foe.powerValue, 80);
  fake->fromPeer(battle::powerMessage(100));
  fake->fromPeer(R"({"power":55})");
  advanceFrames(1);
  EXPECT_EQ(b->foe.powerValue, 80);
  EXPECT_TRUE(printed("GAMES BATTLE: a second power is ignored"));
  EXPECT_TRUE(printed("GAMES BATTLE: payload not read: power is not 10, 20, 40, 60, 80 or 100"));
}

TEST_F(OnlineBattle, ADodgeAndASuspendInOneFrameBothAct) {
  ASSERT_TRUE(untilFirstTurn());
  ASSERT_TRUE(untilWaiting());
  const int leavesBefore = fake->leaves;
  fake->fromPeer(battle::dodgeMessage(true));
  fake->fromPeer(battle::suspendMessage());
  advanceFrames(1);
  EXPECT_TRUE(printed("GAMES BATTLE: the foe dodged after 1 frames"));
  EXPECT_TRUE(printed("GAMES BATTLE: the peer has left the battle"));
  EXPECT_EQ(fake->leaves, leavesBefore + 1);
  // The battle plays on: the foe's turn follows the miss.
  EXPECT_TRUE(advanceUntil([this] { return printed("GAMES BATTLE: turn foe"); }, 30 * 5));
}

TEST_F(OnlineBattle, TheAnswerWaitRunsOutAtItsEightyFirstFrameAndTheShotHits) {
  ASSERT_TRUE(untilFirstTurn());
  ASSERT_TRUE(untilWaiting());
  const double foeHealth = running()->foe.health;
  advanceFrames(79);
  EXPECT_FALSE(printedStart("GAMES BATTLE: the foe was hit"));
  advanceFrames(1);
  EXPECT_FALSE(printedStart("GAMES BATTLE: the foe was hit"));  // 80 frames of the wait
  advanceFrames(1);
  EXPECT_TRUE(printed("GAMES BATTLE: the foe was hit after 81 frames"));
  EXPECT_TRUE(printed("GAMES BATTLE: no answer from the peer: the peer is taken as gone"));
  EXPECT_EQ(fake->leaves, 1);
  advanceMs(300);
  EXPECT_LT(running()->foe.health, foeHealth);
}

TEST_F(OnlineBattle, AnAnswerInTheLastFrameOfTheWaitIsUsedAndTheMatchStays) {
  ASSERT_TRUE(untilFirstTurn());
  ASSERT_TRUE(untilWaiting());
  advanceFrames(79);
  fake->fromPeer(battle::dodgeMessage(true));
  advanceFrames(1);
  EXPECT_TRUE(printed("GAMES BATTLE: the foe dodged after 80 frames"));
  EXPECT_EQ(fake->leaves, 0);
}

TEST_F(OnlineBattle, APeerClaimingASixthDodgeIsHit) {
  ASSERT_TRUE(untilFirstTurn());
  for (int i = 0; i < battle::kPeerDodgeSquares; ++i) fake->fromPeer(battle::dodgeMessage(true));
  advanceFrames(1);
  // Five answers are in; the last of them stands as the answer of this
  // attack. The sixth true claim is taken as a hit.
  fake->fromPeer(battle::dodgeMessage(true));
  ASSERT_TRUE(untilWaiting());
  advanceFrames(1);
  EXPECT_TRUE(printed("GAMES BATTLE: the peer has no dodge left: taken as a hit"));
  EXPECT_TRUE(printed("GAMES BATTLE: the foe was hit after 1 frames"));
}

TEST_F(OnlineBattle, AWonBattleEndsWithTheAwardOneHungerLessAndTheMatchClosed) {
  ASSERT_TRUE(untilFirstTurn({battle::powerMessage(10)}));
  // The peer never dodges; its pet's shots hit this side's (no taps).
  const bool over = answeringHits([] { return !battle::onlineAttemptRunning(); });
  ASSERT_TRUE(over);
  EXPECT_FALSE(battle::BATTLING);
  EXPECT_FALSE(pet::build().isBusy);
  EXPECT_FALSE(battle::growth().fightInProgress);
  EXPECT_TRUE(printed("GAMES ONLINE: the battle is over, game over"));
  EXPECT_EQ(fake->leaves, 1);
  EXPECT_EQ(save::slotInt(save::hungerKeys[1], -1), 3);
  EXPECT_GT(save::getSaveArray(save::expKeys[1]).get<double>(), 0);  // the win's award
  EXPECT_TRUE(gamesService.notificationOkay);
  // This side sent one dodge answer for every attack of the foe, all hits.
  EXPECT_EQ(fake->sentCount(battle::dodgeMessage(true)), 0);
  EXPECT_GE(fake->sentCount(battle::dodgeMessage(false)), 1);
}

TEST_F(OnlineBattle, ASuspendWhileUndecidedTellsThePeerAndExits) {
  ASSERT_TRUE(untilFirstTurn());
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  EXPECT_EQ(fake->sentCount(battle::suspendMessage()), 1);
  EXPECT_TRUE(engine::platform::exitRequested());
  EXPECT_EQ(save::slotInt(save::hungerKeys[1], -1), 4);  // the battle wrote nothing
}

TEST_F(OnlineBattle, ASuspendAfterTheDecisiveDrainSendsNothingAndStays) {
  ASSERT_TRUE(untilFirstTurn({battle::powerMessage(10)}));
  ASSERT_TRUE(answeringHits([this] { return printed("GAMES BATTLE: won") || printed("GAMES BATTLE: lost"); }));
  systemEvent(engine::SystemEventType::ApplicationSuspend);
  systemEvent(engine::SystemEventType::ApplicationResume);
  EXPECT_EQ(fake->sentCount(battle::suspendMessage()), 0);
  EXPECT_FALSE(engine::platform::exitRequested());
  EXPECT_TRUE(advanceUntil([] { return !battle::onlineAttemptRunning(); }, 30 * 60));
}

}  // namespace
}  // namespace onlinetest
