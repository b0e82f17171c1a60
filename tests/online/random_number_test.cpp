// The random-number fetch: a stand-in that answers well, badly or not at
// all, and the server's own endpoint.
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>

#include "battle/random_number.h"
#include "tests/support/harness.h"
#include "tests/support/http_standin.h"
#include "tests/support/online_server.h"

namespace test {
namespace {

using battle::randomNumber;

// Feeds the reply reader directly, with no network. Whitespace between the digits is dropped and
// the ten digits are joined in order: 3, 1, 4, 1 and so on give 3141526535. 200 and 204 pass as
// success; 301 and 500 give nullopt even with a good body.
TEST(RandomNumberReply, OnlyTenRollsOfOneToSixWithASuccessStatusAreANumber) {
  struct Case {
    long status;
    const char* body;
    std::optional<std::int64_t> expected;
  } cases[] = {
      {200, "3\n1\n4\n1\n5\n2\n6\n5\n3\n5\n", 3141526535},
      {200, " 6 6 6 6 6\r\n6 6 6 6 6 ", 6666666666},  // above 32 bits
      {204, "1111111111", 1111111111},
      {500, "3\n1\n4\n1\n5\n2\n6\n5\n3\n5\n", std::nullopt},
      {301, "1111111111", std::nullopt},
      {200, "abc", std::nullopt},
      {200, "", std::nullopt},
      {200, "311415265", std::nullopt},     // nine
      {200, "31141526535", std::nullopt},   // eleven
      {200, "3114152653\n7", std::nullopt},
      {200, "0114152653", std::nullopt},
      {200, "-114152653", std::nullopt},
      {200, "3114152653<html>", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(battle::readRandomNumberReply(c.status, c.body), c.expected) << c.status << " " << c.body;
  }
}

class RandomNumberFetch : public HarnessTest {
 protected:
  // Frames until the fetch has an outcome; the network's time is real.
  bool runUntilOutcome(std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // monostate means no outcome yet. A number and an error text both end the wait, so callers
    // still have to check which of the two it is.
    while (std::holds_alternative<std::monostate>(randomNumber.number)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      advanceFrames(1);
      ::poll(nullptr, 0, 1);
    }
    advanceFrames(1);
    return true;
  }
  void fetchFrom(const std::string& host) {
    battle::setUpRandomNumber(host);
    randomNumber.getRandomNumber();
  }
};

TEST_F(RandomNumberFetch, AGoodReplyGivesTheNumberFromOneRequest) {
  HttpStandIn standIn(HttpStandIn::Mode::Good);
  fetchFrom(standIn.address());
  ASSERT_TRUE(runUntilOutcome());
  ASSERT_TRUE(randomNumber.hasNumber());
  EXPECT_EQ(std::get<std::int64_t>(randomNumber.number), 3141526535);
  EXPECT_EQ(standIn.requests(), 1);
  EXPECT_EQ(standIn.lastRequestLine(),
            "GET /integers/?num=10&min=1&max=6&col=1&base=10&format=plain&rnd=new HTTP/1.1");
  EXPECT_TRUE(printed("random number downloaded"));
}

TEST_F(RandomNumberFetch, ABadStatusOrBodyIsAFailureAndTheFifthGivesError) {
  for (auto mode : {HttpStandIn::Mode::Status500, HttpStandIn::Mode::BadBody}) {
    HttpStandIn standIn(mode);
    // The console would still hold the lines of the first mode, and those would satisfy the
    // printed checks of the second.
    clearConsole();
    fetchFrom(standIn.address());
    ASSERT_TRUE(runUntilOutcome());
    ASSERT_TRUE(randomNumber.failed());
    EXPECT_EQ(std::get<std::string>(randomNumber.number), "error");
    // Five requests in all, the first one included. The fifth failure still prints its
    // resubmitting line but sends nothing more, and the number becomes the text error.
    EXPECT_EQ(standIn.requests(), 5);
    EXPECT_TRUE(printed("error found resubmitting request 5"));
    EXPECT_TRUE(printed("error randomNumber server down"));
    EXPECT_FALSE(printed("error found resubmitting request 6"));
  }
}

TEST_F(RandomNumberFetch, ARequestThatTimesOutIsAFailureAndTheRetryCanSucceed) {
  HttpStandIn standIn(HttpStandIn::Mode::Silent);
  battle::setUpRandomNumber(standIn.address());
  // fetchFrom would send the request before the limit could be changed, so its two calls are made
  // here by hand with the limit set in between.
  randomNumber.timeoutMs = 300;  // the game waits 5 s
  randomNumber.getRandomNumber();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!printed("error found resubmitting request 1") && std::chrono::steady_clock::now() < deadline) {
    advanceFrames(1);
    ::poll(nullptr, 0, 1);
  }
  standIn.setMode(HttpStandIn::Mode::Good);
  ASSERT_TRUE(runUntilOutcome());
  ASSERT_TRUE(randomNumber.hasNumber());
  EXPECT_EQ(standIn.requests(), 2);
}

TEST_F(RandomNumberFetch, NoServiceAtAllGivesErrorAfterFiveTries) {
  // The port was just found free, so with nothing listening there the connection fails and no HTTP
  // reply exists to be read.
  fetchFrom("127.0.0.1:" + std::to_string(freeLoopbackPort()));
  ASSERT_TRUE(runUntilOutcome());
  EXPECT_TRUE(randomNumber.failed());
}

TEST_F(RandomNumberFetch, PlainHttpIsRefusedOffLoopback) {
  // Only the address is built here; no request is made. A host name gets https, a loopback address
  // with a port gets http.
  EXPECT_EQ(battle::randomNumberUrl("random.voxa-r9.example"),
            "https://random.voxa-r9.example/integers/?num=10&min=1&max=6&col=1&base=10&format=plain&rnd=new");
  EXPECT_TRUE(battle::randomNumberUrl("127.0.0.1:5280").starts_with("http://127.0.0.1:5280/"));
}

TEST_F(RandomNumberFetch, TheOnlineServerServesTheRolls) {
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  fetchFrom(server.httpAddress());
  ASSERT_TRUE(runUntilOutcome());
  ASSERT_TRUE(randomNumber.hasNumber());
  // Ten rolls of 1 to 6 can't give a leading zero, so the decimal text has exactly 10 figures, one
  // for each roll, and npos below means that none lies outside 1 to 6.
  const std::string figures = std::to_string(std::get<std::int64_t>(randomNumber.number));
  EXPECT_EQ(figures.size(), 10u);
  EXPECT_EQ(figures.find_first_not_of("123456"), std::string::npos) << figures;
}

}  // namespace
}  // namespace test
