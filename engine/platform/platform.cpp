#include "engine/platform/platform.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <cmath>
#include <random>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/module_state.h"

namespace engine::platform {
namespace {
// What the process is set up with, before any engine exists and across
// engines: folders, the clock, the random source, the desktop hand-off.
struct ProcessSettings {
  std::optional<std::string> nameOverride;
  std::optional<std::filesystem::path> documents;
  std::optional<std::filesystem::path> assets;
  std::optional<std::int64_t> virtualStartSeconds;
  // Elapsed virtual time, counted exactly in thirds of a millisecond (a
  // frame is 100 of them, a whole millisecond 3), plus what is left below a
  // third for steps of other sizes. Summing 1000/30 in floating point would
  // drift below a whole second at some frames.
  std::int64_t virtualElapsedThirds = 0;
  double virtualRemainderThirds = 0;
  std::mt19937_64 rng{static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())};
  bool handoff = true;
};
ProcessSettings g_settings;

ProcessSettings& st() { return g_settings; }

// What one run of the engine asked of the device: a new engine starts with
// no exit request, no outbound request and the device's defaults.
struct Session : engine::internal::ModuleState {
  std::optional<OutboundRequest> lastOutbound;
  bool exit = false;
  bool statusBarHidden = false;
  bool idleTimer = true;
};

Session* session() { return engine::internal::moduleState<Session>(); }

std::string osName() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "macOS";
#else
  return "Linux";
#endif
}

std::filesystem::path defaultDocuments() {
  if (char* pref = SDL_GetPrefPath("voxa", "voxa-r9")) {
    std::filesystem::path p(pref);
    SDL_free(pref);
    return p;
  }
  // No pref path (no home folder): fall back to the working folder.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::current_path(ec) / "voxa-r9-data";
  std::filesystem::create_directories(p, ec);
  return p;
}

// Percent-encodes everything but the unreserved characters (RFC 3986).
std::string percentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool handOff(const std::string& url) {
  if (!st().handoff) return true;
  if (SDL_OpenURL(url.c_str()) != 0) {
    engine::print("Could not open " + url.substr(0, url.find(':')) + " link: " + SDL_GetError());
    return false;
  }
  return true;
}
}  // namespace

std::string platformName() { return st().nameOverride ? *st().nameOverride : osName(); }
void setPlatformNameOverride(std::optional<std::string> name) { st().nameOverride = std::move(name); }

std::filesystem::path documentsDirectory() {
  if (!st().documents) st().documents = defaultDocuments();
  return *st().documents;
}

void setDocumentsDirectory(std::filesystem::path dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) engine::print("Could not create the documents folder " + dir.string() + ": " + ec.message());
  st().documents = std::move(dir);
}

std::filesystem::path assetDirectory() {
  if (!st().assets) st().assets = std::filesystem::path(VOXA_DEFAULT_ASSET_DIR);
  return *st().assets;
}

void setAssetDirectory(std::filesystem::path dir) { st().assets = std::move(dir); }

std::filesystem::path assetPath(const std::string& relative) { return assetDirectory() / relative; }

std::int64_t wallSeconds() {
  if (st().virtualStartSeconds) return *st().virtualStartSeconds + st().virtualElapsedThirds / 3000;
  return static_cast<std::int64_t>(
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

void setVirtualWallClock(std::optional<std::int64_t> secondsAtStart) {
  st().virtualStartSeconds = secondsAtStart;
  st().virtualElapsedThirds = 0;
  st().virtualRemainderThirds = 0;
}

void advanceVirtualWallClock(double ms) {
  if (!st().virtualStartSeconds || !(ms > 0) || !std::isfinite(ms)) return;
  const double thirds = std::min(ms, 1e15) * 3.0;  // 30,000 years at most per step
  const double whole = std::round(thirds);
  // A frame's 1000/30 ms is 100 thirds but for the last bit of its double.
  if (std::fabs(thirds - whole) < 1e-6 * std::max(1.0, whole)) {
    st().virtualElapsedThirds += static_cast<std::int64_t>(whole);
    return;
  }
  double& rest = st().virtualRemainderThirds;
  rest += thirds;
  const double carried = std::floor(rest);
  st().virtualElapsedThirds += static_cast<std::int64_t>(carried);
  rest -= carried;
}

void seedRandom(std::uint64_t seed) { st().rng.seed(seed); }

double random() {
  // 53 random bits: uniform in [0, 1), never 1.
  return static_cast<double>(st().rng() >> 11) * (1.0 / 9007199254740992.0);
}

int randomInt(int low, int high) {
  if (low > high) std::swap(low, high);
  std::uniform_int_distribution<int> pick(low, high);
  return pick(st().rng);
}

bool openURL(const std::string& url) {
  if (url.empty()) return false;
  if (Session* s = session()) s->lastOutbound = OutboundRequest{"url", url, "", ""};
  return handOff(url);
}

bool composeMail(const std::string& to, const std::string& subject, const std::string& body) {
  if (Session* s = session()) s->lastOutbound = OutboundRequest{"mail", to, subject, body};
  // The address goes in as typed, minus anything that would start the query.
  const std::string address = to.substr(0, to.find_first_of("?&#"));
  return handOff("mailto:" + address + "?subject=" + percentEncode(subject) + "&body=" + percentEncode(body));
}

const std::optional<OutboundRequest>& lastOutboundRequest() {
  static const std::optional<OutboundRequest> kNone;
  const Session* s = session();
  return s ? s->lastOutbound : kNone;
}

void setDesktopHandoffEnabled(bool enabled) { st().handoff = enabled; }

void requestExit() {
  if (Session* s = session()) s->exit = true;
}
bool exitRequested() {
  const Session* s = session();
  return s && s->exit;
}

void setStatusBarHidden(bool hidden) {
  if (Session* s = session()) s->statusBarHidden = hidden;
}
bool statusBarHidden() {
  const Session* s = session();
  return s && s->statusBarHidden;
}

void setIdleTimer(bool enabled) {
  if (Session* s = session()) s->idleTimer = enabled;
  // The screen saver is SDL's idea of the idle timer; it needs the video system.
  if (SDL_WasInit(SDL_INIT_VIDEO)) {
    if (enabled)
      SDL_EnableScreenSaver();
    else
      SDL_DisableScreenSaver();
  }
}
bool idleTimerEnabled() {
  const Session* s = session();
  return !s || s->idleTimer;
}

}  // namespace engine::platform
