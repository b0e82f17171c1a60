// The game binary's runner: flags, headless frames, screenshots, scripts,
// exit statuses.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "tests/render/demo_scene.h"
#include "engine/engine.h"
#include "engine/launch/run_app.h"
#include "engine/render/image_cache.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Calls runApp in-process as if from a shell and hands back its exit status. The program name goes
// in first, because the pointers in argv point into the strings of args, and a later insertion
// could move them. Taking args by value keeps those strings alive and writable for the whole call.
int run(std::vector<std::string> args, std::function<void()> start) {
  args.insert(args.begin(), "voxa");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  return runApp(static_cast<int>(argv.size()), argv.data(), std::move(start));
}

// Creates the directory but not the file. Files from earlier runs can still be there, so tests
// that check a screenshot remove it first.
fs::path temp(const std::string& name) {
  fs::path dir = fs::path(::testing::TempDir()) / "runner_test";
  fs::create_directories(dir);
  return dir / name;
}

// The pixel at (x, y) of a PNG written by a run, as 0..255 RGB.
std::array<int, 3> pixelOf(const fs::path& png, int x, int y) {
  // Forget pictures decoded earlier, so that the file is read as the latest run left it.
  images::clearCache();
  auto s = images::surface(png.string());
  // No real channel is negative, so a missing screenshot fails each comparison instead of passing
  // as black.
  if (!s) return {-1, -1, -1};
  // Rows are pitch bytes apart, which may exceed width * 4, so y steps by pitch and only x by four
  // bytes.
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

class Runner : public ::testing::Test {
 protected:
  Runner() { setConsoleEcho(false); }
  ~Runner() override { setConsoleEcho(true); }
};

TEST_F(Runner, HeadlessRunStepsFramesTakesScreenshotsAndStopsOnTime) {
  int starts = 0, frames = 0, startEvents = 0, exitEvents = 0;
  auto start = [&] {
    ++starts;
    // Centred on x, the bar covers -10 to 10 at first and 190 to 210 after 200 ms, which leaves
    // ten pixels of slack around each sampled point.
    auto bar = display::newRect(nullptr, 0, 600, 20, 40);
    bar->setFillColor(1, 0, 0);
    transition::Params move;
    move.time = 600;
    move.x = 600.0f;
    transition::to(bar, move);
    runtime::addEnterFrameListener([&](const FrameEvent&) { ++frames; });
    // Registered inside start, this listener still has to count one ApplicationStart, so the event
    // must come after start has run.
    runtime::addSystemListener([&](const SystemEvent& e) {
      if (e.type == SystemEventType::ApplicationStart) ++startEvents;
      if (e.type == SystemEventType::ApplicationExit) ++exitEvents;
    });
  };
  const fs::path first = temp("first.png"), second = temp("second.png");
  fs::remove(first);
  fs::remove(second);
  EXPECT_EQ(run({"--headless", "--ms", "500", "--data-dir", temp("data").string(), "--screenshot",
                 "200:" + first.string(), "--screenshot", "400:" + second.string()},
                start),
            0);
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(startEvents, 1);
  EXPECT_EQ(exitEvents, 1) << "the end of the run is the app's exit";
  // Frames are 1000/30 ms apart: 500 ms makes 15, and the exit adds one.
  EXPECT_EQ(frames, 16);  // 500 ms of frames, and the exit's
  // The bar moves 1 unit a ms: at x 200 in the first picture, 400 in the second.
  EXPECT_EQ(pixelOf(first, 200, 600), (std::array<int, 3>{255, 0, 0}));
  // At 200 ms the bar's right edge is only at 210, so this pixel is still background.
  EXPECT_EQ(pixelOf(first, 400, 600), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(pixelOf(second, 400, 600), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(platform::documentsDirectory(), temp("data"));
}

TEST_F(Runner, FramesFlagCountsFramesAndAScriptDrivesTheRun) {
  int frames = 0;
  std::vector<std::string> seen;
  const fs::path script = temp("taps.txt");
  // The temporary stream closes at the end of this statement, so the script is completely written
  // before the run reads it.
  std::ofstream(script) << "# press the button\nat 100 tap 320 576\nat 300 key back\n";
  auto start = [&] {
    auto button = display::newRect(nullptr, 320, 576, 100, 100);
    button->addTapListener([&](const TapEvent&) {
      seen.push_back("tap");
      return true;
    });
    runtime::addKeyListener([&](const KeyEvent& e) {
      seen.push_back(e.keyName + " " + e.phaseName());
      return true;
    });
    runtime::addEnterFrameListener([&](const FrameEvent&) { ++frames; });
  };
  // Without --frames or --ms a headless run lasts until the script is done.
  EXPECT_EQ(run({"--headless", "--script", script.string()}, start), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"tap", "back down", "back up"}));
  EXPECT_EQ(frames, 11);  // the key goes down at 300 ms (frame 9) and up in frame 10; then the exit's
  // The same start function serves both runs and adds to this counter by reference. The 8 below is
  // seven frames plus the exit's; a listener surviving from the first run would count each frame
  // twice.
  frames = 0;
  EXPECT_EQ(run({"--headless", "--frames", "7"}, start), 0);
  EXPECT_EQ(frames, 8);
}

TEST_F(Runner, TheGameAskingToExitEndsTheRun) {
  int frames = 0;
  // The limit is far beyond the requested exit, yet still ends the run if that request is ignored.
  EXPECT_EQ(run({"--headless", "--ms", "100000"},
                [&] {
                  runtime::addEnterFrameListener([&](const FrameEvent&) { ++frames; });
                  // 100 ms falls on the third frame.
                  timer::after(100, [] { platform::requestExit(); });
                }),
            0);
  EXPECT_EQ(frames, 4);  // the exit's frame after the three
}

TEST_F(Runner, BadCommandLinesAndScriptsFailWithAClearMessage) {
  const fs::path badScript = temp("bad.txt");
  std::ofstream(badScript) << "at 10 tap 1 2\nat 20 fly away\n";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--bogus"}, 2, "voxa: unknown flag '--bogus' (see --help)\n"},
      {{"--headless", "--ms"}, 2, "voxa: --ms needs a time in ms above 0 (see --help)\n"},
      {{"--headless", "--script", badScript.string()}, 2,
       "voxa: " + badScript.string() + ":2: unknown command 'fly'\n"},
      {{"--headless", "--script", "/no/such/file"}, 2, "voxa: /no/such/file: cannot read the script\n"},
      {{"--headless", "--screenshot", "10:/no/such/dir/x.png"}, 1, "voxa: screenshot /no/such/dir/x.png not written: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    bool started = false;
    ::testing::internal::CaptureStderr();
    const int status = run(c.args, [&] { started = true; });
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, c.status);
    // Only the beginning is compared, because the screenshot message goes on with a reason that
    // the table leaves open.
    EXPECT_EQ(err.substr(0, c.message.size()), c.message);
    // Status 2 is reported before start is called. The unwritable screenshot shows up only once
    // the game is running, hence status 1 with started set.
    EXPECT_EQ(started, c.status == 1);  // a bad command line runs nothing
  }
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(run({"--help"}, [] { FAIL() << "help runs nothing"; }), 0);
  const std::string help = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(help.find("--screenshot MS:PATH"), std::string::npos);
  EXPECT_NE(help.find("at MS touch began|moved|ended X Y"), std::string::npos);
}

TEST_F(Runner, DemoSceneShowsItsTitleSpriteAndMovingBall) {
  const fs::path shot = temp("demo.png");
  fs::remove(shot);
  // The run continues past the shot at 1000 ms. A failure stops the test here, since everything
  // below reads the picture.
  ASSERT_EQ(run({"--headless", "--ms", "2000", "--screenshot", "1000:" + shot.string()}, enginetest::startDemoScene), 0);
  ASSERT_TRUE(fs::exists(shot));
  images::clearCache();
  auto s = images::surface(shot.string());
  ASSERT_TRUE(s);
  // Counts pixels in a half-open rectangle, x1 and y1 excluded, so 0, 0, 640, 1152 covers the
  // whole picture. Matching colour ranges against a minimum count tolerates smoothed edges and
  // small shifts that exact pixel checks would not.
  auto count = [&](int x0, int y0, int x1, int y1, auto pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        n += pred(p[0], p[1], p[2]) ? 1 : 0;
      }
    return n;
  };
  // The title's yellow letters near the top.
  EXPECT_GT(count(100, 100, 540, 200, [](int r, int g, int b) { return r > 200 && g > 180 && b < 120; }), 500);
  // The creature's orange body in the middle.
  EXPECT_GT(count(160, 400, 480, 720, [](int r, int g, int b) { return r > 200 && g > 150 && g < 220 && b < 110; }),
            2000);
  // Nothing is plain black: the background gradient covers the content.
  EXPECT_EQ(count(0, 0, 640, 1152, [](int r, int g, int b) { return r + g + b == 0; }), 0);
}

}  // namespace
