#pragma once
// The test harness: one fresh engine per test on a virtual clock, with a
// temporary documents folder, a virtual wall clock, captured console lines
// (not echoed), a fixed random seed, no hand-off of links and mails to the
// desktop, a fresh picture cache, and helpers that inject input, find
// objects, answer alerts and take screenshots.
//
//   TEST_F(HarnessTest, OpensTheMenu) {
//     auto button = findByName("battleButton");
//     ASSERT_TRUE(tap(button));
//     EXPECT_TRUE(findByText("BATTLE"));
//   }
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/offscreen.h"
#include "tests/support/temp_dir.h"

namespace test {

struct HarnessOptions {
  bool echoConsole = false;                 // also print console lines to stdout
  std::int64_t wallClockStart = 1'700'000'000;  // whole seconds at the start
  std::uint64_t randomSeed = 1;
  std::optional<std::string> platformName{};  // pretend to be another platform
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::EngineContext& engine() { return *engine_; }
  const std::filesystem::path& documents() const { return documents_.path(); }

  // --- time ---
  void advanceFrames(int frames = 1);
  // Runs whole frames until at least `ms` more of the engine clock has passed.
  void advanceMs(double ms);
  // Runs frames until `done` holds (checked after each frame), at most
  // `maxFrames` of them; returns whether it came true.
  bool advanceUntil(const std::function<bool()>& done, int maxFrames = 30 * 60);
  // Time away: moves the wall clock only (the engine clock stands still).
  void advanceWallClock(double seconds);
  double nowMs() const { return engine_->nowMs(); }
  std::uint64_t frame() const { return engine_->frameCount(); }

  // --- touches (each phase is delivered in a frame of its own) ---
  void touch(engine::TouchPhase phase, float x, float y, std::uint64_t touchId = 1);
  void tapAt(float x, float y);
  // Taps the centre of the object's content bounds. Returns whether the
  // object (or, for a group, one of its children) was under that point with
  // nothing above it that listens for touches or taps, so a test notices a
  // button hidden behind something else (a modal alert, a panel).
  bool tap(const engine::ObjectPtr& object);
  // began at the start, `steps` moves, ended at the end.
  void drag(float fromX, float fromY, float toX, float toY, int steps = 5);

  // --- keys, system events, sensors, typing (each runs one frame) ---
  void key(const std::string& name);  // down, then up
  void keyDown(const std::string& name);
  void keyUp(const std::string& name);
  void systemEvent(engine::SystemEventType type);
  void accelerometer(const engine::AccelerometerEvent& sample);
  // One desktop shake: runs the frames that its burst of samples takes.
  void shake();
  void typeText(const std::string& utf8);
  void textKey(const std::string& name);  // "backspace", "return"

  // --- finding (stage, overlay and native UI, in draw order) ---
  engine::ObjectPtr findByName(const std::string& name) const;
  std::vector<engine::ObjectPtr> findAllByName(const std::string& name) const;
  std::shared_ptr<engine::Text> findByText(const std::string& text) const;
  std::shared_ptr<engine::Text> findTextContaining(const std::string& part) const;
  std::vector<std::shared_ptr<engine::Text>> allTexts() const;
  // The objects under a content point, topmost first.
  std::vector<engine::ObjectPtr> objectsAt(float x, float y) const;

  // --- console ---
  const std::vector<std::string>& consoleLines() const { return console_.lines(); }
  bool printed(const std::string& line) const { return console_.contains(line); }
  void clearConsole() { console_.clear(); }

  // --- alerts ---
  std::vector<engine::native::AlertInfo> alerts() const;
  // Presses the button with this label on the newest open alert that has
  // one; false when no open alert has it. Runs no frame.
  bool pressAlertButton(const std::string& label);

  // --- screenshots ---
  bool screenshot(const std::filesystem::path& path, std::string* error = nullptr);
  // The current frame's pixels (empty when it could not be rendered).
  engine::headless::Picture picture(std::string* error = nullptr) const;

 private:
  engine::ConsoleCapture console_;
  TempDir documents_;
  std::unique_ptr<engine::EngineContext> engine_;
};

// A GoogleTest fixture that is a harness: tests call its helpers directly.
class HarnessTest : public ::testing::Test, public Harness {};

}  // namespace test
