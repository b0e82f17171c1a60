/*
 * Turns the game's command-line arguments into a filled set of options or one error message, in a
 * single pass from left to right. Each flag that takes a value also consumes the argument after
 * it. The first bad flag or value ends the pass, while rules about pairs of flags wait until every
 * flag is read. Nothing is opened or started here. The clock start for seeded headless runs and
 * the help text sit alongside.
 */
#include "engine/launch/run_options.h"

#include <charconv>
#include <cmath>

namespace engine::launch {
namespace {

// The whole text must be the number, so "12ms" fails because ptr stops before end. from_chars also
// accepts "inf" and "nan", which isfinite turns away.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Reading into an unsigned type refuses "-1", and a value beyond 64 bits comes back as an error
// instead of wrapping.
bool parseCount(const std::string& text, std::uint64_t& out) {
  if (text.empty()) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  auto [ptr, ec] = std::from_chars(begin, end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

ParsedOptions parseRunOptions(const std::vector<std::string>& args) {
  ParsedOptions result;
  RunOptions& o = result.options;
  // Returns a copy of the result, so options read before the error are still filled in; callers
  // must check ok() first.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Steps i past the value so the loop does not read it again as a flag.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--realtime") {
      o.realtime = true;
    } else if (flag == "--data-dir") {
      if (!value(v) || v.empty()) return fail("--data-dir needs a folder");
      o.dataDir = v;
    } else if (flag == "--frames") {
      std::uint64_t n = 0;
      if (!value(v) || !parseCount(v, n) || n == 0) return fail("--frames needs a whole number of frames above 0");
      o.frames = n;
    } else if (flag == "--ms") {
      double ms = 0;
      if (!value(v) || !parseNumber(v, ms) || ms <= 0) return fail("--ms needs a time in ms above 0");
      o.ms = ms;
    } else if (flag == "--screenshot") {
      if (!value(v)) return fail("--screenshot needs MS:PATH");
      // Splits at the first colon, so the path may hold more: "500:C:/a.png" gives 500 ms and
      // "C:/a.png". A missing colon must be tested before substr uses the position.
      std::size_t colon = v.find(':');
      double ms = 0;
      if (colon == std::string::npos || !parseNumber(v.substr(0, colon), ms) || ms < 0 ||
          colon + 1 >= v.size()) {
        return fail("--screenshot needs MS:PATH, got '" + v + "'");
      }
      o.screenshots.push_back({ms, v.substr(colon + 1)});
    } else if (flag == "--script") {
      if (!value(v) || v.empty()) return fail("--script needs a file");
      o.scriptFile = v;
    } else if (flag == "--seed") {
      std::uint64_t n = 0;
      if (!value(v) || !parseCount(v, n)) return fail("--seed needs a whole number");
      o.seed = n;
    } else {
      return fail("unknown flag '" + flag + "'");
    }
  }
  // These test whether a flag was given, not its value, and run after the loop so that the order
  // of the flags does not matter.
  if (o.frames && o.ms) return fail("give --frames or --ms, not both");
  if (o.realtime && !o.headless) return fail("--realtime is for --headless runs (a window runs in real time)");
  return result;
}

std::int64_t seedClockStart(std::uint64_t seed) {
  constexpr std::int64_t kBase = 1'700'000'000;
  constexpr std::uint64_t kRoom = 400'000'000;  // keeps the clock below 2^31 s
  // The remainder is taken while still unsigned, so even the largest seed fits the signed result.
  // Seed 400000005 starts at 1700000005, as seed 5 does; the latest start is 2099999999.
  return kBase + static_cast<std::int64_t>(seed % kRoom);
}

std::string usageText(const std::string& program) {
  return "Usage: " + program + " [flags]\n"
         "  --data-dir DIR         keep the save files in DIR\n"
         "  --headless             no window: a virtual clock and offscreen rendering\n"
         "  --realtime             with --headless: 30 frames a second of wall time, real wall clock\n"
         "  --frames N             stop after N frames\n"
         "  --ms N                 stop after N ms of the run (suspended time included)\n"
         "  --screenshot MS:PATH   write the frame at MS to PATH as PNG (repeatable)\n"
         "  --script FILE          drive the run from a script\n"
         "  --seed N               seed the game's random draws with N; headless, the clock\n"
         "                         starts at 1700000000 + N seconds, so a script replays alike\n"
         "  --help                 this text\n"
         "Script lines ('#' starts a comment; coordinates in 640 x 1152 content units):\n"
         "  at MS tap X Y\n"
         "  at MS touch began|moved|ended X Y\n"
         "  at MS key NAME\n"
         "  at MS suspend | resume\n"
         "  at MS shake\n"
         "  at MS text STRING\n";
}

}  // namespace engine::launch
