// The lobby's long lists offscreen (640 x 1152, the software render of the
// headless runs): the group chat holding its 500 lines when one more line
// arrives (every line is drawn again on a change), and the players list
// laying out an answer of 1,000 names. Each figure is the thread's CPU time
// of the whole frame (the engine's update and the render), against the
// budget (10 % of the 33-ms frame) and against the frame itself.
//
// The chat's lines come through the receiver as a peer sends them: short
// ones, and the longest a peer can send (a text that fills the 4-KiB
// message), of which the receiver files what the game's own box could send.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/frame_bench.h"
#include "bench/support/figures.h"
#include "engine/core/engine_context.h"
#include "engine/render/canvas.h"
#include "lobby/cloud_client.h"
#include "lobby/lobby.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "lobby/private_chat_message.h"
#include "lobby/private_chat_receiver.h"
#include "services/cloud/lobby_transport.h"

namespace {

constexpr double kFrameMs = 33.3;

// A connection that goes nowhere: the lists are filled by the bench.
struct QuietTransport final : services::cloud::LobbyTransport {
  void connect(const services::cloud::Credentials&) override {}
  void disconnect() override {}
  bool connected() const override { return false; }
  void subscribeLobby() override {}
  void requestOnlineUsers() override {}
  void sendPrivate(const std::string&, const std::string&) override {}
  void deleteRoom(const std::string&) override {}
  std::vector<services::cloud::TransportEvent> step() override { return {}; }
};

// A text of `bytes` bytes of words, numbered so that no two lines are alike.
std::string wordsOf(std::size_t bytes, int number) {
  std::string text = std::to_string(number) + " ";
  static const char* kWords[] = {"tamers ", "embrik ", "battle ", "hello ", "evolve ", "again "};
  for (int i = 0; text.size() < bytes; ++i) text += kWords[i % 6];
  text.resize(bytes);
  return text;
}

// The longest chat text whose message fits the 4-KiB cap.
std::string longestPeerText(int number) {
  std::string text = wordsOf(services::cloud::kMaxMessageBytes, number);
  while (lobby::groupChatMessage(text).size() > services::cloud::kMaxMessageBytes) text.pop_back();
  return text;
}

class LobbyScene {
 public:
  LobbyScene() {
    bench::startPetScreen(documents_.path, {});
    lobby::setUpCloudClient("", "");
    lobby::LobbyConnectionConfig config;
    config.accountFile = documents_.path / "lobbyAccounts.json";
    lobby::setUpLobbyConnection(std::move(config), std::make_unique<QuietTransport>());
    lobby::lobbyState().USER_NAME = "me";
    lobby::openLobby();
    for (int i = 0; i < 20; ++i) frame();  // the panels in place, textures made
  }
  ~LobbyScene() {
    lobby::closeLobby();
    lobby::resetLobbyState();
    bench::endPetScreenRun();
  }
  void frame() {
    engine_.stepFrame();
    canvas_->draw();
  }

 private:
  bench::TempFolder documents_{"voxa-bench-lobby"};
  engine::EngineContext engine_;
  std::unique_ptr<engine::render::Canvas> canvas_ = engine::render::Canvas::make(640, 1152);
};

// Frames of the group chat holding its 500 lines, one line more in each
// (or, `quiet`, none: what the screen costs at rest, for comparison).
// `opening` takes the frame in which the chat opens on its 500 lines.
std::vector<double> chatLineFrames(bool longest, int frames, bool quiet = false,
                                   std::vector<double>* opening = nullptr) {
  LobbyScene scene;
  auto text = [longest](int i) { return longest ? longestPeerText(i) : "hello tamers, line " + std::to_string(i); };
  for (int i = 0; i < static_cast<int>(lobby::kMaxLiveChatLines); ++i) {
    lobby::onPrivateChatReceived("dana", lobby::groupChatMessage(text(i)));
  }
  if (opening) {
    opening->push_back(bench::threadCpuMs([&] {
      lobby::showGroupChat();
      scene.frame();
    }));
  } else {
    lobby::showGroupChat();
  }
  for (int i = 0; i < 3; ++i) scene.frame();
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    const std::string message = lobby::groupChatMessage(text(1000 + i));
    ms.push_back(bench::threadCpuMs([&] {
      if (!quiet) lobby::onPrivateChatReceived("dana", message);
      scene.frame();
    }));
  }
  return ms;
}

// Frames of the players list in which an answer of 1,000 names is laid out
// (with `atRest`, the frames after them, which lay nothing out).
std::vector<double> playersListFrames(int frames, std::vector<double>* atRest = nullptr) {
  LobbyScene scene;
  std::vector<std::string> names;
  for (int i = 0; i < 1000; ++i) names.push_back("Tamer" + std::to_string(i));
  lobby::onlineInvitePrivateMessaging();
  scene.frame();
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    names[static_cast<std::size_t>(i) % names.size()] += "x";  // each answer a little different
    lobby::onGetOnlineUsersDone(0, names);
    ms.push_back(bench::threadCpuMs([&] { scene.frame(); }));
    const double rest = bench::threadCpuMs([&] { scene.frame(); });
    if (atRest) atRest->push_back(rest);
  }
  return ms;
}

int reportBudget() {
  std::vector<double> quiet, opening, shortLines, longLines, players, playersAtRest;
  // Rounds interleave the three scenes, so they see the same machine.
  for (int round = 0; round < 3; ++round) {
    for (double v : chatLineFrames(true, 20, true, &opening)) quiet.push_back(v);
    for (double v : chatLineFrames(false, 20)) shortLines.push_back(v);
    for (double v : chatLineFrames(true, 20)) longLines.push_back(v);
    for (double v : playersListFrames(10, &playersAtRest)) players.push_back(v);
  }
  int over = 0;
  const struct {
    const char* what;
    const std::vector<double>& ms;
  } figures[] = {
      {"group chat, 500 of a peer's longest lines, at rest (frame CPU)", quiet},
      {"group chat opening on 500 of a peer's longest lines (frame CPU)", opening},
      {"group chat, 500 short lines, a line arrives (frame CPU)", shortLines},
      {"group chat, 500 of a peer's longest lines, a line arrives (frame CPU)", longLines},
      {"players list, 1,000 names laid out (frame CPU)", players},
      {"players list, 1,000 names, at rest (frame CPU)", playersAtRest},
  };
  for (const auto& f : figures) {
    const bench::Spread s = bench::spreadOf(f.ms);
    over += bench::reportAgainstBudget(f.what, s, bench::kFrameBudgetMs, "ms") ? 0 : 1;
    const double worst = *std::max_element(f.ms.begin(), f.ms.end());
    std::printf("  its worst frame: %.3f ms (a whole frame is %.1f ms) %s\n", worst, kFrameMs,
                worst <= kFrameMs ? "OK" : "OVER");
  }
  return over;
}

void BM_GroupChatShortLine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(chatLineFrames(false, 5));
}
BENCHMARK(BM_GroupChatShortLine)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) { return bench::runFrameBenchmarks(argc, argv, [] { return reportBudget(); }); }
