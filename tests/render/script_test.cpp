// The command line and the --script line format.
#include <gtest/gtest.h>

#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/headless/script.h"
#include "engine/input/events.h"
#include "engine/launch/run_options.h"

namespace {

using namespace engine;
using headless::ScriptEvent;

// Checks three inputs of a headless run: the script text, its playback and the command line.
// parseScript turns text into events sorted by time, or into an error and no events. A
// ScriptPlayer takes those events and queues the due ones before each engine step, and listeners
// record what arrives in which frame. parseRunOptions follows the same pattern of a result with
// ok() and an error, so both parsers are tested with tables that pair a faulty input with its
// exact message.
TEST(ScriptFormat, GoodLinesBecomeEvents) {
  const auto parsed = headless::parseScript(
      "# a comment\n"
      "\n"
      "at 100 tap 10 20\n"
      "at 0 touch began 1.5 2\n"
      "at 50 touch moved 3 4   # trailing comment\n"
      "at 60 touch ended 5 6\n"
      "at 200 key back\n"
      "at 300 suspend\n"
      "at 400 resume\n"
      "at 500 shake\n"
      "at 600 text hello world # not a comment\n"
      "  at 33.5 key space\r\n",
      "s.txt");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ASSERT_EQ(parsed.events.size(), 10u);
  const auto& e = parsed.events;  // in time order
  EXPECT_EQ(e[0].kind, ScriptEvent::Kind::Touch);
  EXPECT_EQ(e[0].phase, TouchPhase::Began);
  EXPECT_FLOAT_EQ(e[0].x, 1.5f);
  EXPECT_EQ(e[1].kind, ScriptEvent::Kind::Key);
  // The last script line is second here because 33.5 ms sorts between 0 and 50. It also shows that
  // leading spaces are skipped and that the carriage return of a "\r\n" ending does not become
  // part of the key name.
  EXPECT_DOUBLE_EQ(e[1].ms, 33.5);
  EXPECT_EQ(e[1].text, "space");
  EXPECT_EQ(e[2].phase, TouchPhase::Moved);
  EXPECT_EQ(e[3].phase, TouchPhase::Ended);
  EXPECT_EQ(e[4].kind, ScriptEvent::Kind::Tap);
  EXPECT_FLOAT_EQ(e[4].y, 20);
  EXPECT_EQ(e[4].line, 3);
  EXPECT_EQ(e[5].text, "back");
  EXPECT_EQ(e[6].kind, ScriptEvent::Kind::Suspend);
  EXPECT_EQ(e[7].kind, ScriptEvent::Kind::Resume);
  EXPECT_EQ(e[8].kind, ScriptEvent::Kind::Shake);
  EXPECT_EQ(e[9].kind, ScriptEvent::Kind::Text);
  // The text command takes the rest of its line as it stands, so '#' does not start a comment here
  // as it does after the "touch moved" line.
  EXPECT_EQ(e[9].text, "hello world # not a comment");
}

TEST(ScriptFormat, ABadLineIsNamedWithItsNumber) {
  // The argument count and the argument type have separate messages: "tap 1" and "tap 1 2 3" fail
  // on the count, "tap one 2" has two arguments and fails on the number. A line that stops after
  // its time gets the same message as one without "at".
  struct Case {
    const char* line;
    const char* message;
  } cases[] = {
      {"tap 10 20", "expected 'at MS COMMAND ...'"},
      {"at soon tap 1 2", "'soon' is not a time in ms"},
      {"at -5 tap 1 2", "'-5' is not a time in ms"},
      {"at 10 jump", "unknown command 'jump'"},
      {"at 10 tap 1", "tap needs X Y"},
      {"at 10 tap 1 2 3", "tap needs X Y"},
      {"at 10 tap one 2", "tap needs numbers X Y"},
      {"at 10 touch pressed 1 2", "unknown touch phase 'pressed' (began, moved or ended)"},
      {"at 10 touch began", "touch needs X Y"},
      {"at 10 key", "key needs one NAME"},
      {"at 10 key a b", "key needs one NAME"},
      {"at 10 shake hard", "shake takes no arguments"},
      {"at 10 text", "text needs a STRING"},
      {"at 10", "expected 'at MS COMMAND ...'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto parsed = headless::parseScript(std::string("at 0 shake\n# fine\n") + c.line + "\nat 1 shake\n", "run.txt");
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error, std::string("run.txt:3: ") + c.message);
    EXPECT_TRUE(parsed.events.empty());
  }
  // A file that cannot be read has no line to blame, so its error starts with the path alone.
  EXPECT_EQ(headless::loadScript("/no/such/script.txt").error, "/no/such/script.txt: cannot read the script");
}

// Events reach the engine in the first frame whose time reaches theirs; a
// tap and a key press end one frame later.
TEST(ScriptPlayer, DeliversEachEventInItsFrame) {
  setConsoleEcho(false);
  EngineContext engine;
  std::vector<std::string> seen;
  // Stamps each entry with the frame in which the listener ran, so the final comparison checks
  // timing as well as order.
  auto at = [&](std::string what) { seen.push_back(std::to_string(engine.frameCount()) + " " + what); };
  runtime::addTouchListener([&](const TouchEvent& e) {
    static const char* names[] = {"began", "moved", "ended", "cancelled"};
    at(std::string("touch ") + names[static_cast<int>(e.phase)] + " " + std::to_string(static_cast<int>(e.x)));
    return true;
  });
  runtime::addKeyListener([&](const KeyEvent& e) {
    at("key " + e.keyName + " " + e.phaseName());
    return true;
  });
  runtime::addSystemListener([&](const SystemEvent& e) { at(std::string("system ") + e.typeName()); });
  runtime::addAccelerometerListener([&](const AccelerometerEvent& e) {
    if (e.isShake) at("shake");
  });
  const auto parsed = headless::parseScript(
      "at 100 tap 7 8\n"       // frame 3 is at 100 ms
      "at 0 key back\n"        // frame 1
      "at 101 suspend\n"       // frame 4 (at 133.3 ms)
      "at 140 touch moved 9 9\n"
      "at 200 shake\n",        // frame 6
      "s");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  headless::ScriptPlayer player(parsed.events);
  // Events must be queued before the step that is to deliver them. The last one is due in frame 6,
  // so running on to frame 8 would also reveal a late or repeated delivery.
  while (engine.frameCount() < 8) {
    player.queueDue(engine);
    engine.stepFrame();
  }
  EXPECT_TRUE(player.finished());
  // Frames are 33.3 ms apart. The move at 140 ms misses frame 4 (133.3 ms) and lands in frame 5
  // (166.7 ms), while the shake at 200 ms falls exactly on frame 6. In frame 4 the tap's end comes
  // before the suspend.
  const std::vector<std::string> expected{"1 key back down",  "2 key back up",          "3 touch began 7",
                                          "4 touch ended 7",  "4 system applicationSuspend", "5 touch moved 9",
                                          "6 shake"};
  EXPECT_EQ(seen, expected);
  setConsoleEcho(true);
}

TEST(RunOptions, FlagsAreReadAndMistakesAreNamed) {
  using launch::parseRunOptions;
  const auto good = parseRunOptions({"--headless", "--data-dir", "/tmp/d", "--ms", "2000", "--screenshot",
                                     "1000:/tmp/x.png", "--screenshot", "1500.5:/tmp/a:b.png", "--script", "s.txt"});
  ASSERT_TRUE(good.ok()) << good.error;
  EXPECT_TRUE(good.options.headless);
  EXPECT_EQ(*good.options.dataDir, "/tmp/d");
  EXPECT_DOUBLE_EQ(*good.options.ms, 2000);
  ASSERT_EQ(good.options.screenshots.size(), 2u);
  EXPECT_DOUBLE_EQ(good.options.screenshots[1].ms, 1500.5);
  // The argument is split at its first colon, so a path may contain colons itself.
  EXPECT_EQ(good.options.screenshots[1].path, "/tmp/a:b.png");
  EXPECT_EQ(*good.options.scriptFile, "s.txt");
  EXPECT_EQ(*parseRunOptions({"--frames", "12"}).options.frames, 12u);
  EXPECT_TRUE(parseRunOptions({"--help"}).options.help);
  // Zero is a valid seed and must stay distinct from no seed at all, unlike --frames, where 0 is
  // refused.
  EXPECT_EQ(*parseRunOptions({"--seed", "0"}).options.seed, 0u);
  EXPECT_EQ(*parseRunOptions({"--seed", "41"}).options.seed, 41u);
  EXPECT_EQ(launch::seedClockStart(41), 1'700'000'041);
  // Seed 41 moves the start by exactly 41, but the largest 64-bit seed must still give a start
  // below 2^31 (2147483648), so a large seed cannot simply be added in full.
  EXPECT_LT(launch::seedClockStart(~std::uint64_t{0}), std::int64_t{1} << 31);

  // A flag with no value and a flag with a malformed one may differ in message: --screenshot
  // quotes what it got only when it got something. In the last row both flags are valid alone and
  // only the pair is refused.
  struct Bad {
    std::vector<std::string> args;
    const char* error;
  } bad[] = {
      {{"--fast"}, "unknown flag '--fast'"},
      {{"headless"}, "unknown flag 'headless'"},
      {{"--frames"}, "--frames needs a whole number of frames above 0"},
      {{"--frames", "0"}, "--frames needs a whole number of frames above 0"},
      {{"--frames", "2.5"}, "--frames needs a whole number of frames above 0"},
      {{"--ms", "-1"}, "--ms needs a time in ms above 0"},
      {{"--ms", "abc"}, "--ms needs a time in ms above 0"},
      {{"--screenshot", "1000"}, "--screenshot needs MS:PATH, got '1000'"},
      {{"--screenshot", "x:/tmp/a.png"}, "--screenshot needs MS:PATH, got 'x:/tmp/a.png'"},
      {{"--screenshot", "100:"}, "--screenshot needs MS:PATH, got '100:'"},
      {{"--screenshot"}, "--screenshot needs MS:PATH"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--script"}, "--script needs a file"},
      {{"--seed"}, "--seed needs a whole number"},
      {{"--seed", "-3"}, "--seed needs a whole number"},
      {{"--seed", "1.5"}, "--seed needs a whole number"},
      {{"--frames", "3", "--ms", "100"}, "give --frames or --ms, not both"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.error);
    const auto parsed = parseRunOptions(b.args);
    EXPECT_EQ(parsed.error, b.error);
  }
}

}  // namespace
