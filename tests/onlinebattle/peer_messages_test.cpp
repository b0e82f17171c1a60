// The handshake's PeerInfo and the battle's messages as a peer may send
// them, good and bad; and who hosts.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "battle/online/online_battle.h"
#include "battle/online/peer_messages.h"

namespace {

using namespace battle;

// A fixed clock handed to readPeerInfo, so the limit of 30 s ahead falls at exactly 1700000030 and
// the results don't depend on when the test runs.
constexpr std::int64_t kNow = 1'700'000'000;
// The species that readPeerInfo may accept here. A well-formed name such as "pinnark" is still
// refused, because it isn't in this list.
const std::vector<std::string> kPool = {"embrik", "bublet", "cornip"};

// Adds only the braces and escapes nothing, so callers pass finished JSON members and can drop,
// retype or reorder one freely.
std::string info(const std::string& members) { return "{" + members + "}"; }
// The baseline that the table's bad rows depart from, mostly by one member, so a refusal points at
// that member. Its time is 5 s after kNow, inside the allowed 30 s.
const std::string kGood =
    R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":6666666666)";

TEST(PeerInfoReading, AGoodOneReadsBackAsItWasWritten) {
  // Three members sit on their upper limits: level 999, an alias of 64 bytes and a time 30 s
  // ahead. The number is the smallest that ten figures from 1 to 6 can form. A check that excluded
  // its own limit would fail here.
  const PeerInfo sent{.zindle = "embrik", .level = 999, .alias = std::string(64, 'a'), .time = kNow + 30,
                      .randomNumber = 1111111111};
  const auto reading = readPeerInfo(encodePeerInfo(sent), kNow, kPool);
  // Must stop the test on failure, because std::get throws when the variant holds another
  // alternative.
  ASSERT_TRUE(std::holds_alternative<PeerInfo>(reading));
  const auto& got = std::get<PeerInfo>(reading);
  EXPECT_EQ(got.zindle, sent.zindle);
  EXPECT_EQ(got.level, 999);
  EXPECT_EQ(got.alias, sent.alias);
  EXPECT_EQ(got.time, kNow + 30);
  EXPECT_EQ(got.randomNumber, 1111111111);
  // Above 32 bits, as the wire carries it.
  const auto big = readPeerInfo(info(kGood), kNow, kPool);
  ASSERT_TRUE(std::holds_alternative<PeerInfo>(big));
  EXPECT_EQ(std::get<PeerInfo>(big).randomNumber, 6666666666);
}

TEST(PeerInfoReading, EveryMemberIsChecked) {
  // Reading has three outcomes, not two. Bad is a payload recognised as a PeerInfo but with a
  // wrong or missing member, such as one with no level. Not is anything else, including
  // {"power":40} and the cut-off {"zindle", which isn't valid JSON. The enum is declared inside
  // Case, so its values are written Case::Good and so on.
  struct Case {
    std::string payload;
    enum { Good, Bad, Not } expected;
  } cases[] = {
      {info(kGood), Case::Good},
      // Not a PeerInfo at all: the handshake's other payloads.
      {"", Case::Not},
      {"Message Test", Case::Not},
      {R"({"power":40})", Case::Not},
      {"[1,2]", Case::Not},
      {R"({"zindle")", Case::Not},
      // zindle: a species of the pool (it names a sheet).
      {info(R"("zindle":"../../etc/passwd","level":12,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"pinnark","level":12,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":7,"level":12,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      // level: a whole number from 1 to 999.
      {info(R"("zindle":"cornip","level":0,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":1000,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":2.5,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":"12","alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12.0,"alias":"Bob","time":1700000005,"randomNumber":6666666666)"), Case::Good},
      // randomNumber: ten figures 1 to 6.
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":66666666661)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":6666666667)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":6606666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":-6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":"6666666666")"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005,"randomNumber":18446744073709551615)"), Case::Bad},
      // time: whole seconds, at most 30 s ahead; the past is fine.
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000030,"randomNumber":6666666666)"), Case::Good},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000031,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1600000000,"randomNumber":6666666666)"), Case::Good},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1700000005.5,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","time":1e300,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":"Bob","randomNumber":6666666666)"), Case::Bad},
      // alias: a string of at most 64 bytes (empty while not known).
      {info(R"("zindle":"cornip","level":12,"alias":"","time":1700000005,"randomNumber":6666666666)"), Case::Good},
      {info(R"("zindle":"cornip","level":12,"alias":")" + std::string(65, 'x') +
            R"(","time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"alias":null,"time":1700000005,"randomNumber":6666666666)"), Case::Bad},
      {info(R"("zindle":"cornip","level":12,"time":1700000005,"randomNumber":6666666666)"), Case::Bad},
  };
  for (const auto& c : cases) {
    const auto r = readPeerInfo(c.payload, kNow, kPool);
    // Turns the variant into the table's terms. Whatever is neither PeerInfo nor BadPeerInfo
    // counts as Not.
    const auto got = std::holds_alternative<PeerInfo>(r) ? Case::Good
                     : std::holds_alternative<BadPeerInfo>(r) ? Case::Bad
                                                              : Case::Not;
    EXPECT_EQ(got, c.expected) << c.payload;
  }
}

TEST(BattleMessageReading, PowerFromTheLadderDodgeABooleanSuspendPresent) {
  // The defaults let a row name only what it expects; {} stands for a member that must stay empty.
  // The last row is valid JSON behind 5000 spaces, which JSON permits, so it is the payload's
  // length that gets it refused. 1e999 is beyond the range of a double.
  struct Case {
    std::string payload;
    bool good;
    // Optional, so that absent and false stay apart: {"dodge":false} must give a dodge holding
    // false, while {"power":10} must give no dodge at all.
    std::optional<int> power{};
    std::optional<bool> dodge{};
    bool suspend = false;
  } cases[] = {
      {R"({"power":10})", true, 10},
      {R"({"power":100})", true, 100},
      {R"({"power":40.0})", true, 40},
      {R"({"power":30})", false},
      {R"({"power":0})", false},
      {R"({"power":"40"})", false},
      {R"({"power":1e999})", false},
      {R"({"dodge":true})", true, {}, true},
      {R"({"dodge":false})", true, {}, false},
      {R"({"dodge":1})", false},
      {R"({"dodge":"true"})", false},
      {R"({"voxaSuspend":"gone"})", true, {}, {}, true},
      {R"({"power":20,"dodge":false})", true, 20, false},
      {R"({"other":1})", false},
      {"{}", false},
      {"Message Test", false},
      {"", false},
      {"[]", false},
      {std::string(5000, ' ') + R"({"dodge":true})", false},
  };
  for (const auto& c : cases) {
    const auto r = readBattleMessage(c.payload);
    // Ends the whole test at the first mismatch, since the std::get below would throw if a good
    // row had been refused.
    ASSERT_EQ(std::holds_alternative<BattleMessage>(r), c.good) << c.payload;
    // A refused payload has no BattleMessage whose members could be compared.
    if (!c.good) continue;
    const auto& m = std::get<BattleMessage>(r);
    // All three members are compared on each good row, so a value that leaks into a member the
    // payload didn't carry is caught too.
    EXPECT_EQ(m.power, c.power) << c.payload;
    EXPECT_EQ(m.dodge, c.dodge) << c.payload;
    EXPECT_EQ(m.suspend, c.suspend) << c.payload;
  }
  // The writers' texts read back.
  EXPECT_EQ(std::get<BattleMessage>(readBattleMessage(powerMessage(60))).power, 60);
  // Comparing the optional with true fails for an empty optional as well as for one holding false.
  EXPECT_EQ(std::get<BattleMessage>(readBattleMessage(dodgeMessage(true))).dodge, true);
  EXPECT_TRUE(std::get<BattleMessage>(readBattleMessage(suspendMessage())).suspend);
  EXPECT_EQ(suspendMessage(), R"({"voxaSuspend":"gone"})");
}

TEST(HostDecision, TheGreaterNumberHostsThenTheEarlierTimeThenTheSmallerAlias) {
  struct Case {
    // Each side is given as number, time, alias. In the first row 5111111111 beats 4666666666
    // although its time, 10, is later than 5, so time counts only between equal numbers. In the
    // fourth row time 5 beats 6 although alias "B" sorts after "A", so the alias counts only when
    // both are equal.
    HandshakeSide own, peer;
    HostDecision expected;
  } cases[] = {
      {{5111111111, 10, "A"}, {4666666666, 5, "B"}, HostDecision::Host},
      {{4666666666, 5, "A"}, {5111111111, 10, "B"}, HostDecision::Guest},
      {{6666666666, 10, "B"}, {6666666665, 5, "A"}, HostDecision::Host},  // beyond 32 bits
      {{3333333333, 5, "B"}, {3333333333, 6, "A"}, HostDecision::Host},
      {{3333333333, 6, "A"}, {3333333333, 5, "B"}, HostDecision::Guest},
      {{3333333333, 5, "Alice"}, {3333333333, 5, "Bob"}, HostDecision::Host},
      {{3333333333, 5, "Bob"}, {3333333333, 5, "Alice"}, HostDecision::Guest},
      {{3333333333, 5, "Bob"}, {3333333333, 5, "Bob"}, HostDecision::Undecided},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decideHost(c.own, c.peer), c.expected) << c.own.number << " " << c.own.time << " " << c.own.alias;
    // The peer reaches the opposite answer.
    const HostDecision mirrored = decideHost(c.peer, c.own);
    // When number, time and alias all match, neither side may claim to be host, whichever way
    // round the two are passed.
    if (c.expected == HostDecision::Undecided) EXPECT_EQ(mirrored, HostDecision::Undecided);
    else EXPECT_NE(mirrored, c.expected);
  }
}

TEST(OnlineDamage, AboveOneHundredSeventyIsOneHundredSixtyFive) {
  // The cap isn't a plain minimum: 171 falls to 165, below the 170 that passes unchanged. Both
  // sides of that edge are checked.
  EXPECT_EQ(capOnlineDamage(171), 165);
  EXPECT_EQ(capOnlineDamage(400), 165);
  EXPECT_EQ(capOnlineDamage(170), 170);
  EXPECT_EQ(capOnlineDamage(24), 24);  // the floor of 25 comes after
}

}  // namespace
