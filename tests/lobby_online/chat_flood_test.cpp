// A peer floods the group chat while it is open: 500 lines of the longest
// text a message may carry (4 KiB), sent as fast as its connection takes
// them, through a real server. Every frame of the game (its update and the
// software render of the whole screen) stays within a 33-ms frame of CPU,
// and the chat shows the newest lines, each as long as the game's own box
// could have sent.
#include <gtest/gtest.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <chrono>

#include "battle/run_flags.h"
#include "engine/render/canvas.h"
#include "lobby/chat_kit.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "lobby/private_chat_message.h"
#include "tests/lobby_online/lobby_peers.h"

namespace test {
namespace {

using lobby::lobbyState;

double threadCpuMs(const std::function<void()>& f) {
  timespec t0{}, t1{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
  f();
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
  return static_cast<double>(t1.tv_sec - t0.tv_sec) * 1e3 + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e6;
}

// The longest chat text whose message fits the 4-KiB cap, numbered.
std::string longestText(int number) {
  std::string text = std::to_string(number) + " ";
  while (text.size() < services::cloud::kMaxMessageBytes) text += "flood ";
  while (lobby::groupChatMessage(text).size() > services::cloud::kMaxMessageBytes) text.pop_back();
  return text;
}

// The peer sends faster than the server's own rate limit lets one
// connection send: what is tested here is the game's defence.
class FloodedLobbyTest : public LobbyServerTest {
 protected:
  FloodedLobbyTest() : LobbyServerTest({"VOXA_SERVER_RATE_KB=1000000"}) {}
};

TEST_F(FloodedLobbyTest, AFloodOfTheLongestGroupLinesKeepsEveryFrameWithinBudget) {
  constexpr int kLines = 500;
  constexpr double kFrameCpuMs = 33.3;
  LobbyPeer flood(server);
  ASSERT_TRUE(flood.join("Mallory"));
  ASSERT_TRUE(gameLobbyTakes("An"));
  lobby::setLobbyHost({});  // standing on its own: no pet screen under it here
  lobby::openLobby();
  lobby::showGroupChat();
  ASSERT_EQ(lobby::shownScreen(), lobby::kGroupChatScreen);
  auto canvas = engine::render::Canvas::make(640, 1152);
  ASSERT_TRUE(canvas);
  for (int i = 0; i < 5; ++i) {
    advanceFrames(1);
    canvas->draw();
  }

  const std::string first = longestText(0);
  ASSERT_EQ(lobby::groupChatMessage(first).size(), services::cloud::kMaxMessageBytes) << "as long as a message holds";
  for (int i = 0; i < kLines; ++i) flood.client.sendPrivateChat("An", lobby::groupChatMessage(longestText(i)));

  std::vector<double> frames;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (lobbyState().liveChatFiled < static_cast<std::uint64_t>(kLines) && std::chrono::steady_clock::now() < deadline) {
    flood.client.process();  // its lines leave as its connection takes them
    frames.push_back(threadCpuMs([&] {
      advanceFrames(1);
      canvas->draw();
    }));
    ::poll(nullptr, 0, 1);
  }
  // The frame in which the last lines were drawn is among those measured.
  frames.push_back(threadCpuMs([&] {
    advanceFrames(1);
    canvas->draw();
  }));

  const double worst = *std::max_element(frames.begin(), frames.end());
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  RecordProperty("frames", static_cast<int>(frames.size()));
  RecordProperty("worstFrameCpuUs", static_cast<int>(worst * 1000));
  RecordProperty("medianFrameCpuUs", static_cast<int>(sorted[sorted.size() / 2] * 1000));
#if !defined(__SANITIZE_ADDRESS__)  // the sanitizers slow every frame several times over
  EXPECT_LE(worst, kFrameCpuMs) << frames.size() << " frames, median " << sorted[sorted.size() / 2] << " ms";
#endif
  ASSERT_EQ(lobbyState().liveChatFiled, static_cast<std::uint64_t>(kLines)) << "every line arrived in time";

  // What the chat shows: the newest lines, each cut to what the box sends.
  const auto shown = findAllByName("messageLine");
  ASSERT_EQ(shown.size(), lobby::kMaxLiveChatLines);
  const std::string expected = "Mallory: " + longestText(kLines - 1).substr(0, lobby::kLongestChatText) + "\n";
  EXPECT_EQ(std::dynamic_pointer_cast<engine::Text>(shown.back())->text(), expected);
  lobby::closeLobby();
  battle::runFlags() = {};  // run-wide: the flood's banner count goes with the test
}

}  // namespace
}  // namespace test
