#pragma once
// The game binary's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::launch {

struct ScreenshotRequest {
  double ms = 0;
  std::string path;
};

struct RunOptions {
  std::optional<std::string> dataDir;
  bool headless = false;
  // Headless frames paced at 30 per second of wall time, with the real wall
  // clock: network waits counted in frames then mean what they would.
  bool realtime = false;
  std::optional<std::uint64_t> frames;  // stop after this many frames
  std::optional<double> ms;             // or this much game time
  std::vector<ScreenshotRequest> screenshots;
  std::optional<std::string> scriptFile;
  // Seeds the game's one random generator; a headless run's clock then
  // starts at seedClockStart(seed), so clock-seeded draws replay too.
  std::optional<std::uint64_t> seed;
  bool help = false;
};

struct ParsedOptions {
  RunOptions options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// Where a seeded headless run's wall clock starts: 1 700 000 000 s (Nov 2023)
// plus the seed, kept below 2^31 s.
std::int64_t seedClockStart(std::uint64_t seed);

// Reads the flags (without the program name).
ParsedOptions parseRunOptions(const std::vector<std::string>& args);

// The --help text.
std::string usageText(const std::string& program);

}  // namespace engine::launch
