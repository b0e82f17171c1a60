// The frame as a player gets it: the game in a real 450 x 810 window (an
// Xvfb server of its own when there is no display), the process's CPU time
// per frame, all threads counted (a renderer's helper threads too): input,
// update, drawing and showing the frame. The pet screen is measured every
// way the window can be drawn, in interleaved rounds so all see the same
// machine: the engine's own choice, then for each renderer SDL offers here
// that renderer drawing the tree, and the engine's software path streamed to
// it. Budget: the engine's choice under 3 ms at the median (under 10 % of the
// 33-ms frame). In the same rounds, with the engine's choice: each lobby
// screen over the pet screen (the menu, the user-name screen, the group chat
// with 500 lines, a private conversation, the inbox, the players list with
// 1,000 names), the world's maze walk, the offline battle from its staging,
// the evolution's peak, the chart's largest line, and every frame of runner
// level 3's start (the entry glide and the set-up), each against 10 % of the
// 33-ms frame, 3.3 ms.
#include <SDL.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/figures.h"
#include "bench/support/own_display.h"
#include "bench/support/pet_screen_scene.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "battle/battle_flags.h"
#include "battle/evolution.h"
#include "battle/evolution_timeline.h"
#include "battle/fight/offline_battle.h"
#include "battle/fight_finished.h"
#include "battle/growth.h"
#include "chart/chart_screen.h"
#include "engine/physics/physics.h"
#include "engine/tilemap/tile_engine.h"
#include "engine/sdl/window_backend.h"
#include "lobby/lobby.h"
#include "lobby/lobby_kit.h"
#include "lobby/lobby_screens.h"
#include "lobby/lobby_state.h"
#include "pet/pet_screen_state.h"
#include "runner/dash_entry.h"
#include "world/loc_save.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace {

using engine::sdl::WindowBackend;

constexpr double kBudgetMs = 3.0;
constexpr double kSceneBudgetMs = 33.3 * 0.10;
constexpr int kRounds = 6;
constexpr int kFramesPerRound = 50;  // 300 frames a way of drawing
constexpr int kWarmUpFrames = 10;    // pictures fitted to the window's size, first textures

double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double wallMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Way {
  std::string label;
  WindowBackend::Options options;
  std::string drawing;  // what the window settled on
  std::vector<double> cpu, wall;
  bool failed = false;
};

// A fresh window for one round, drawn by the engine's frame hook; null
// (said once per way) when it cannot be opened.
std::unique_ptr<WindowBackend> openRoundWindow(const std::string& label, const WindowBackend::Options& options,
                                               bool& failed, std::string& drawing) {
  std::string error;
  auto window = WindowBackend::open("VOXA-R9 bench", options, &error);
  if (!window) {
    if (!failed) std::printf("%s: cannot open (%s)\n", label.c_str(), error.c_str());
    failed = true;
    return nullptr;
  }
  drawing = window->drawingName();
  WindowBackend* shown = window.get();
  engine::hooks::setRenderer([shown] { shown->drawAndPresent(); });
  return window;
}

// One round of one way: a fresh window, a few frames to settle, then the
// frames that count. Each frame's CPU runs from its start to the next one's,
// so work a renderer leaves to its threads after showing the frame counts.
void runRound(Way& way, bench::PetScreenScene& scene) {
  auto window = openRoundWindow(way.label, way.options, way.failed, way.drawing);
  if (!window) return;
  auto frame = [&] {
    window->pumpEvents(scene.engine());
    scene.keepWalking();
    scene.engine().stepFrame();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  double cpu0 = cpuMs(), wall0 = wallMs();
  for (int i = 0; i < kFramesPerRound; ++i) {
    frame();
    const double cpu1 = cpuMs(), wall1 = wallMs();
    way.cpu.push_back(cpu1 - cpu0);
    way.wall.push_back(wall1 - wall0);
    cpu0 = cpu1;
    wall0 = wall1;
  }
  engine::hooks::setRenderer({});
}

// A screen measured with the engine's choice: built afresh each round on an
// engine of its own, stepped as a player's frames would be.
class Scene {
 public:
  virtual ~Scene() = default;
  virtual engine::EngineContext& engine() = 0;
  virtual void beforeFrame() {}
  // Frames left uncounted first, and frames counted (0: until done()).
  virtual int warmUpFrames() const { return kWarmUpFrames; }
  virtual int countedFrames() const { return kFramesPerRound; }
  virtual bool done() const { return false; }
};

// A lobby screen over the walking pet screen, its lists as full as they get.
class LobbyScene : public Scene {
 public:
  explicit LobbyScene(void (*show)()) {
    lobby::installLobbyEntry();
    auto& state = lobby::lobbyState();
    state = {};
    state.USER_NAME = "bench";
    state.lobbySubscribed = true;  // no connection is made
    for (std::size_t i = 0; i < lobby::kMaxLiveChatLines; ++i)
      state.LIVECHAT.push_back({"player" + std::to_string(i % 37), "line " + std::to_string(i) + " of the chat"});
    state.liveChatFiled = state.LIVECHAT.size();
    for (int i = 0; i < 1000; ++i) state.USER_NAMES.push_back("player" + std::to_string(i));
    state.USER_TABLE = state.USER_NAMES;
    lobby::Conversation talk{.username = "Alice", .partner = "Alice", .messages = {}, .filed = 0};
    for (std::size_t i = 0; i < lobby::kMaxConversationMessages; ++i)
      talk.messages.push_back({i % 2 ? "bench" : "Alice", (i % 2 ? "bench: " : "Alice: ") + std::string("message ") + std::to_string(i)});
    talk.filed = talk.messages.size();
    state.CHATS.push_back(std::move(talk));
    lobby::openLobby();
    show();
    // The players list lays out its rows once the online users' answer is in.
    state.onlineUsersReceived = true;
  }
  ~LobbyScene() override {
    lobby::closeLobby();
    lobby::lobbyState() = {};
  }
  engine::EngineContext& engine() override { return pet_.engine(); }
  void beforeFrame() override { pet_.keepWalking(); }

 private:
  bench::PetScreenScene pet_;
};

// Runner level 3 from its start: every frame of the entry glide and the
// set-up counts, the first included.
class RunnerStartScene : public Scene {
 public:
  RunnerStartScene() {
    bench::startPetScreen(documents_.path, {.species = "embrik", .level = 12});
    runner::installDashEntry();
    runner::startDash(3);
    run_ = runner::dashView().run;
  }
  ~RunnerStartScene() override {
    pet::teardownGameScreen();
    engine::physics::stop();
    bench::endPetScreenRun();
  }
  engine::EngineContext& engine() override { return engine_; }
  int warmUpFrames() const override { return 0; }
  int countedFrames() const override { return 0; }
  bool done() const override { return !run_ || run_->dashSetupDone || run_->ended; }

 private:
  bench::TempFolder documents_{"voxa-bench-window-runner"};
  engine::EngineContext engine_;
  runner::RunPtr run_;
};

// A scene over a fresh pet screen of its own.
class OwnPetScreen : public Scene {
 public:
  explicit OwnPetScreen(const bench::StoredPet& pet) { bench::startPetScreen(documents_.path, pet); }
  ~OwnPetScreen() override { bench::endPetScreenRun(); }
  engine::EngineContext& engine() override { return engine_; }

 private:
  bench::TempFolder documents_{"voxa-bench-window-scene"};
  engine::EngineContext engine_;
};

// The offline battle from its staging through the power phase and on.
class BattleScene : public OwnPetScreen {
 public:
  BattleScene() : OwnPetScreen({.species = "embrik", .level = 12}) { battle::enterOfflineBattle(); }
  ~BattleScene() override {
    pet::teardownGameScreen();
    battle::BATTLING = false;
    battle::growth().fightInProgress = false;
  }
  int warmUpFrames() const override { return 30; }
};

// The evolution cut-scene's particle stream at its peak.
class EvolutionScene : public OwnPetScreen {
 public:
  EvolutionScene() : OwnPetScreen({.species = "bublet", .level = 10, .happiness = 4}) {
    using namespace battle::evolution;
    start_ = engine().nowMs() + kMoveToCentreMs;
    battle::voxavolve();
    while (engine().nowMs() < start_ + kBaseMs + 2000) engine().stepFrame();
  }
  ~EvolutionScene() override { battle::installFightFinished(nullptr); }
  int warmUpFrames() const override { return 0; }
  int countedFrames() const override { return 0; }
  bool done() const override { return engine_().nowMs() >= start_ + battle::evolution::kStreamStopMs; }

 private:
  engine::EngineContext& engine_() const { return const_cast<EvolutionScene*>(this)->engine(); }
  double start_ = 0;
};

// The evolution chart with its largest line (NIBBO) open.
class ChartScene : public OwnPetScreen {
 public:
  ChartScene() : OwnPetScreen({}) {
    chart::showChart();
    const float rowY = engine::display::contentCenterY() - chart::kViewHeight / 2 + chart::kRowSpacing;
    engine().queueTouch(engine::TouchPhase::Began, 200, rowY);
    engine().stepFrame();
    engine().queueTouch(engine::TouchPhase::Ended, 200, rowY);
    engine().stepFrame();
  }
};

// The world on the maze, the player walking on and on (turning each time a
// move ends on a tile where the way ahead is blocked).
class WorldScene : public OwnPetScreen {
 public:
  WorldScene() : OwnPetScreen({.species = "embrik", .level = 3}) {
    pet::teardownGameScreen();
    save::setNewSaveArray(world::kLocSaveEntry, {{"location", "maze"}, {"x", 44}, {"y", 2}});
    world::enterWorld();
  }
  ~WorldScene() override {
    if (world::visit()) world::teardownWorld();
  }
  void beforeFrame() override {
    auto& v = world::currentVisit();
    const auto t = v.worldEngine->spriteTile(v.playerSprite.get());
    if (t && !(t->column == lastColumn_ && t->row == lastRow_)) {
      lastColumn_ = t->column;
      lastRow_ = t->row;
      sameTileFrames_ = 0;
    } else if (++sameTileFrames_ > 20) {
      heading_ = (heading_ + 1) % 4;  // blocked: turn
      sameTileFrames_ = 0;
    }
    static const char* names[] = {"0", "90", "180", "270"};
    v.upHeld = heading_ == 0;
    v.rightHeld = heading_ == 1;
    v.downHeld = heading_ == 2;
    v.leftHeld = heading_ == 3;
    world::worldRun().movement = names[heading_];
  }

 private:
  int heading_ = 2, lastColumn_ = 0, lastRow_ = 0, sameTileFrames_ = 0;
};

struct SceneWay {
  std::string label;
  std::function<std::unique_ptr<Scene>()> make;
  std::string drawing;
  std::vector<double> cpu, wall;
  bool failed = false;
};

void runSceneRound(SceneWay& way) {
  std::unique_ptr<Scene> scene = way.make();
  auto window = openRoundWindow(way.label, {}, way.failed, way.drawing);
  if (!window) return;
  auto frame = [&] {
    window->pumpEvents(scene->engine());
    scene->beforeFrame();
    scene->engine().stepFrame();
  };
  for (int i = 0; i < scene->warmUpFrames() && !scene->done(); ++i) frame();
  double cpu0 = cpuMs(), wall0 = wallMs();
  constexpr int kMostFrames = 2000;  // a start that never ends stops here
  const int count = scene->countedFrames() > 0 ? scene->countedFrames() : kMostFrames;
  for (int i = 0; i < count && !scene->done(); ++i) {
    frame();
    const double cpu1 = cpuMs(), wall1 = wallMs();
    way.cpu.push_back(cpu1 - cpu0);
    way.wall.push_back(wall1 - wall0);
    cpu0 = cpu1;
    wall0 = wall1;
  }
  engine::hooks::setRenderer({});
  window.reset();
  scene.reset();
}

std::vector<SceneWay> sceneWays() {
  std::vector<SceneWay> ways;
  const auto lobbyScreen = [&](const char* what, void (*show)()) {
    ways.push_back({std::string("lobby: ") + what, [show] { return std::make_unique<LobbyScene>(show); }, {}, {}, {}, false});
  };
  lobbyScreen("menu", [] {});
  lobbyScreen("user-name screen", [] { lobby::getUserName(); });
  lobbyScreen("group chat, 500 lines", [] { lobby::showGroupChat(); });
  lobbyScreen("private chat, 200 messages", [] { lobby::showPrivateChat("Alice", 0); });
  lobbyScreen("inbox", [] { lobby::showMessages(); });
  lobbyScreen("players list, 1000 names", [] { lobby::onlineInvitePrivateMessaging(); });
  const auto scene = [&](const char* what, auto make) { ways.push_back({what, make, {}, {}, {}, false}); };
  scene("world: the maze, walking", [] { return std::make_unique<WorldScene>(); });
  scene("battle: offline, from its staging", [] { return std::make_unique<BattleScene>(); });
  scene("evolution: the stream's peak", [] { return std::make_unique<EvolutionScene>(); });
  scene("chart: the largest line open", [] { return std::make_unique<ChartScene>(); });
  ways.push_back({"runner level 3's start (entry glide and set-up)", [] { return std::make_unique<RunnerStartScene>(); },
                  {}, {}, {}, false});
  return ways;
}

}  // namespace

// With an argument, only the ways whose label contains it are measured.
int main(int argc, char** argv) {
  engine::setConsoleEcho(false);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  bench::OwnDisplay display;
  if (!display.ok()) {
    std::printf("no display and no Xvfb to start: nothing measured\n");
    return 1;
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::printf("cannot start SDL's video: %s\n", SDL_GetError());
    return 1;
  }
  std::printf("frames in a %dx%d window on %s, %d frames a way in %d interleaved rounds\n",
              WindowBackend::kDefaultWidth, WindowBackend::kDefaultHeight, display.description().c_str(),
              kRounds * kFramesPerRound, kRounds);

  std::vector<Way> ways;
  ways.push_back({"the engine's choice", {}, {}, {}, {}, false});
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0) continue;
    const std::string name = info.name;
    WindowBackend::Options drawn, streamed;
    drawn.drawing = WindowBackend::Drawing::Accelerated;
    drawn.renderDriver = name;
    streamed.drawing = WindowBackend::Drawing::Software;
    streamed.renderDriver = name;
    ways.push_back({name + " drawing the tree", drawn, {}, {}, {}, false});
    ways.push_back({"software path streamed to " + name, streamed, {}, {}, {}, false});
  }

  std::vector<SceneWay> scenes = sceneWays();
  if (argc > 1) {
    const std::string only = argv[1];
    std::erase_if(ways, [&](const Way& w) { return w.label.find(only) == std::string::npos; });
    std::erase_if(scenes, [&](const SceneWay& w) { return w.label.find(only) == std::string::npos; });
  }
  int failures = 0;
  for (int round = 0; round < kRounds; ++round) {
    if (!ways.empty()) {
      bench::PetScreenScene scene;
      for (Way& way : ways) runRound(way, scene);
    }
    for (SceneWay& way : scenes) runSceneRound(way);
  }
  for (const Way& way : ways) {
    if (way.cpu.empty()) continue;
    const bench::Spread cpu = bench::spreadOf(way.cpu), wall = bench::spreadOf(way.wall);
    const std::string what = way.label + " [" + way.drawing + "]";
    if (way.label == "the engine's choice") {
      failures += bench::reportAgainstBudget(what + ", CPU a frame", cpu, kBudgetMs, "ms") ? 0 : 1;
    } else {
      std::printf("%s, CPU a frame: %s min/median/p95\n", what.c_str(), bench::format(cpu, "ms").c_str());
    }
    std::printf("    wall a frame: %s min/median/p95\n", bench::format(wall, "ms").c_str());
  }
  for (const SceneWay& way : scenes) {
    if (way.cpu.empty()) continue;
    const bench::Spread cpu = bench::spreadOf(way.cpu), wall = bench::spreadOf(way.wall);
    const std::string what = way.label + " [" + way.drawing + "], " + std::to_string(way.cpu.size()) + " frames";
    failures += bench::reportAgainstBudget(what + ", CPU a frame", cpu, kSceneBudgetMs, "ms") ? 0 : 1;
    std::printf("    wall a frame: %s min/median/p95\n", bench::format(wall, "ms").c_str());
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return failures == 0 ? 0 : 1;
}
