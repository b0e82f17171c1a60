// Audio follows the engine's clock: a sound's length is known at load, and
// completion, loops, caps and stops are reported from the frame loop. No
// device, or a file that cannot be read, means silence, never failure.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/audio/audio_internal.h"
#include "engine/core/engine_context.h"
#include "engine/core/log.h"
#include "engine/input/events.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A silent 16-bit mono WAV of `ms` milliseconds at 22050 Hz.
fs::path writeWav(const std::string& name, int ms) {
  const fs::path dir = fs::path(::testing::TempDir()) / "audio_test";
  fs::create_directories(dir);
  const fs::path path = dir / name;
  // Multiplying first keeps the count exact: 500 ms give 22050 * 500 / 1000 = 11025 samples, or
  // 22050 bytes. The product is 32 bits wide, so ms has to stay below about 194,000.
  const std::uint32_t rate = 22050, samples = rate * ms / 1000, bytes = samples * 2;
  std::ofstream out(path, std::ios::binary);
  // Writes the bytes in the machine's own order, which matches WAV's little-endian fields on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  // The RIFF size counts what follows its own field: 4 bytes of form name, 24 of format chunk and
  // 8 of data header, then the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  std::string silence(bytes, '\0');
  out.write(silence.data(), bytes);
  // The stream closes as the function returns, so the file is complete before a caller loads it.
  return path;
}

class Audio : public ::testing::Test {
 protected:
  Audio() {
    // The members are built before this body runs, so an engine already exists here; the choice
    // counts for a device opened later. The 0 keeps a driver that was set from outside.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setConsoleEcho(false);
  }
  ~Audio() override { setConsoleEcho(true); }
  // Steps until the clock reaches ms; returns the frame's time.
  void runUntil(double ms) {
    while (engine.nowMs() + 1e-6 < ms) engine.stepFrame();
  }
  // Declared before the engine, so it is built first and destroyed last, and covers the engine's
  // whole life.
  ConsoleCapture console;
  EngineContext engine;
};

TEST_F(Audio, CompletionFollowsTheSoundsLengthLoopsAndCap) {
  const fs::path wav = writeWav("half_second.wav", 500);
  auto sound = audio::loadSound(wav.string());
  ASSERT_TRUE(audio::internal::deviceOpen()) << "the dummy driver gives a device";
  EXPECT_NEAR(audio::internal::lengthMs(sound), 500, 1);
  // The options are extra passes (-1 for endless), a cap in ms (0 for none) and the callback. The
  // end is the total length or the cap, whichever comes first: one extra pass gives 2 * 500 =
  // 1000.
  struct Case {
    const char* name;
    audio::PlayOptions options;
    double endsAt;
  } cases[] = {
      {"once", {0, 0, {}}, 500},
      {"one extra pass", {1, 0, {}}, 1000},
      {"capped", {0, 200, {}}, 200},
      {"cap longer than the sound", {0, 900, {}}, 500},
      {"forever, capped", {-1, 1200, {}}, 1200},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    int calls = 0;
    bool completed = false;
    double at = -1;
    c.options.onComplete = [&](bool done) {
      ++calls;
      completed = done;
      at = engine.nowMs();
    };
    const double started = engine.nowMs();
    const int channel = audio::play(sound, c.options);
    ASSERT_GT(channel, 0);
    // Every frame before the end it still plays; the frame that reaches the
    // end completes it.
    while (engine.nowMs() + kFrameMs < started + c.endsAt - 1e-6) {
      engine.stepFrame();
      ASSERT_EQ(calls, 0) << "at " << engine.nowMs() - started;
    }
    EXPECT_TRUE(audio::isPlaying(channel));
    engine.stepFrame();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(completed);
    EXPECT_GE(at - started, c.endsAt - 1e-6);
    EXPECT_LE(at - started, c.endsAt + kFrameMs);
    EXPECT_FALSE(audio::isPlaying(channel));
  }
}

TEST_F(Audio, StopReportsAnEarlyEndAndTheLogKeepsWhatWasPlayed) {
  const fs::path wav = writeWav("second.wav", 1000);
  auto sound = audio::loadSound(wav.string());
  std::vector<std::string> results;
  audio::PlayOptions options;
  options.onComplete = [&](bool done) { results.push_back(done ? "done" : "stopped"); };
  const int a = audio::play(sound, options);
  const int b = audio::play(sound, options);
  EXPECT_NE(a, b);
  // The callback runs inside stop itself: the result is checked without stepping a frame.
  audio::stop(a);
  EXPECT_EQ(results, (std::vector<std::string>{"stopped"}));
  EXPECT_FALSE(audio::isPlaying(a));
  EXPECT_TRUE(audio::isPlaying(b));
  // Without a channel, stop ends whatever still plays, here b.
  audio::stop();
  EXPECT_EQ(results, (std::vector<std::string>{"stopped", "stopped"}));
  audio::stop(b);  // already stopped: nothing
  audio::stop(999);
  EXPECT_EQ(results.size(), 2u);
  // Well past the 1000 ms at which both would have ended by themselves.
  runUntil(2000);
  EXPECT_EQ(results.size(), 2u);  // a stopped sound never completes later

  // One entry for each play call, by path; stopping a sound does not take its entry out.
  EXPECT_EQ(audio::playLog(), (std::vector<std::string>{wav.string(), wav.string()}));
  audio::clearPlayLog();
  EXPECT_TRUE(audio::playLog().empty());
  // Values above 1 are clamped to 1.
  audio::setVolume(2);
  EXPECT_FLOAT_EQ(audio::getVolume(), 1);
  audio::setVolume(0.05f);
  EXPECT_FLOAT_EQ(audio::getVolume(), 0.05f);
  EXPECT_EQ(audio::play(nullptr), 0);

  // With every channel busy, the sound that would end first gives way.
  std::vector<int> stoppedEarly;
  for (int i = 0; i < 32; ++i) {
    audio::PlayOptions capped;
    capped.duration = 5000 + i;
    // The index is copied because the loop variable changes. The callback records only early ends,
    // so a normal completion would not show up in the list.
    capped.onComplete = [&, i](bool done) {
      if (!done) stoppedEarly.push_back(i);
    };
    ASSERT_GT(audio::play(sound, capped), 0);
  }
  // An endless sound still needs a channel, so exactly one of the 32 has to be stopped for it.
  audio::PlayOptions loop;
  loop.loops = -1;
  EXPECT_GT(audio::play(sound, loop), 0);
  EXPECT_EQ(stoppedEarly, (std::vector<int>{0}));
}

TEST_F(Audio, AMissingFileIsASilentSoundThatStillCompletes) {
  auto sound = audio::loadSound("sounds/no-such-sound.mp3");
  ASSERT_TRUE(sound);
  EXPECT_TRUE(console.contains("Sound not found: sounds/no-such-sound.mp3"));
  EXPECT_TRUE(audio::internal::isSilent(sound));
  bool done = false;
  audio::PlayOptions options;
  options.onComplete = [&](bool) { done = true; };
  EXPECT_GT(audio::play(sound, options), 0);
  // A single frame is enough, so the silent sound does not hold up code that waits for its
  // completion.
  engine.stepFrame();
  EXPECT_TRUE(done);
}

// A sound kept back for the first frame: nothing is decoded until that frame
// has been drawn, yet its end counts from the play, so completion comes when
// it would have had it been decoded at once.
TEST_F(Audio, ASoundKeptForTheFirstFrameIsDecodedAfterItAndKeepsItsTiming) {
  const fs::path wav = writeWav("kept_back.wav", 500);
  auto sound = audio::loadSoundAfterFirstFrame(wav.string());
  auto missing = audio::loadSoundAfterFirstFrame("sounds/no-such-kept-sound.mp3");
  EXPECT_TRUE(audio::internal::isPending(sound));
  double endedAt = -1;
  audio::PlayOptions options;
  options.onComplete = [&](bool done) { endedAt = done ? engine.nowMs() : -2; };
  const int channel = audio::play(sound, options);
  ASSERT_GT(channel, 0);
  EXPECT_EQ(audio::playLog(), std::vector<std::string>{wav.string()});
  engine.stepFrame();  // the first frame: drawn with nothing decoded
  EXPECT_TRUE(audio::internal::isPending(sound));
  EXPECT_TRUE(audio::internal::isPending(missing));
  EXPECT_FALSE(console.contains("Sound not found: sounds/no-such-kept-sound.mp3"));
  engine.stepFrame();
  EXPECT_FALSE(audio::internal::isPending(sound));
  EXPECT_FALSE(audio::internal::isPending(missing));
  EXPECT_TRUE(console.contains("Sound not found: sounds/no-such-kept-sound.mp3"));
  EXPECT_NEAR(audio::internal::lengthMs(sound), 500, 1);
  EXPECT_TRUE(audio::isPlaying(channel));
  runUntil(600);
  EXPECT_GE(endedAt, 500 - 1e-6);
  EXPECT_LE(endedAt, 500 + kFrameMs);

  // Once a frame has been shown, such a sound is decoded at once.
  auto later = audio::loadSoundAfterFirstFrame(wav.string());
  EXPECT_FALSE(audio::internal::isPending(later));
  EXPECT_NEAR(audio::internal::lengthMs(later), 500, 1);
}

// A cap set at the play still counts from the play when the decoding waited,
// and a stop before the decoding ends it without a later completion.
TEST_F(Audio, AKeptBackSoundsCapAndStopCountFromThePlay) {
  const fs::path wav = writeWav("kept_long.wav", 2000);
  auto sound = audio::loadSoundAfterFirstFrame(wav.string());
  std::vector<std::string> results;
  audio::PlayOptions capped;
  capped.duration = 300;
  capped.onComplete = [&](bool done) {
    results.push_back((done ? "capped at " : "stopped at ") + std::to_string(engine.nowMs()));
  };
  audio::play(sound, capped);
  audio::PlayOptions stopped;
  stopped.onComplete = [&](bool done) { results.push_back(done ? "done" : "stopped"); };
  const int second = audio::play(sound, stopped);
  audio::stop(second);
  runUntil(3000);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], "stopped");
  // Frame 9's time is exactly 300 ms: the cap, from the play at 0.
  EXPECT_EQ(results[1], "capped at " + std::to_string(300.0));
}

TEST(AudioEngines, ANewEngineStartsSilentAndDropsTheOldEnginesCallbacks) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setConsoleEcho(false);
  const fs::path wav = writeWav("long.wav", 2000);
  // Declared outside the block, so the callback's reference stays valid while the first engine is
  // torn down.
  bool called = false;
  {
    EngineContext first;
    auto sound = audio::loadSound(wav.string());
    audio::PlayOptions options;
    options.onComplete = [&](bool) { called = true; };
    audio::play(sound, options);
    audio::setVolume(0.2f);
  }
  EXPECT_FALSE(called);  // torn down, not completed or stopped
  // The first engine logged a sound and lowered the volume to 0.2; neither may show through here.
  EngineContext second;
  EXPECT_FALSE(audio::isPlaying(1));
  EXPECT_TRUE(audio::playLog().empty());
  EXPECT_FLOAT_EQ(audio::getVolume(), 1);
  setConsoleEcho(true);
}

TEST(AudioWithoutDevice, EverythingIsSilentAndNothingFails) {
  // A fresh child process, so that the audio system starts there with no driver.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The checks travel through the exit code, 0 only if they all hold. The driver is overwritten in
  // the child alone, so the parent's tests keep theirs. One frame completes the sound although the
  // file lasts 300 ms, because without a device it is treated as silent.
  EXPECT_EXIT(
      {
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        setConsoleEcho(false);
        EngineContext engine;
        auto sound = audio::loadSound(writeWav("child.wav", 300).string());
        bool done = false;
        audio::PlayOptions options;
        options.onComplete = [&](bool) { done = true; };
        const int channel = audio::play(sound, options);
        engine.stepFrame();
        audio::setVolume(0.5f);
        std::exit(!audio::internal::deviceOpen() && channel > 0 && done && audio::getVolume() == 0.5f ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
