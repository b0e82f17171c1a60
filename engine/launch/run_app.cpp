#include "engine/launch/run_app.h"

#include <SDL.h>
#include <signal.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <csignal>
#include <chrono>
#include <ctime>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_context.h"
#include "engine/core/hooks.h"
#include "engine/headless/offscreen.h"
#include "engine/headless/script.h"
#include "engine/input/events.h"
#include "engine/launch/run_options.h"
#include "engine/platform/platform.h"
#include "engine/sdl/window_backend.h"
#include "engine/storage/storage.h"

namespace engine {
namespace {

constexpr double kTimeSlack = 1e-6;  // absorbs the rounding of 1000/30

void complain(const std::string& program, const std::string& what) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), what.c_str());
}

// Writes the screenshots whose time has come; false when one failed.
class Screenshots {
 public:
  Screenshots(std::vector<launch::ScreenshotRequest> requests, std::string program)
      : requests_(std::move(requests)), taken_(requests_.size(), false), program_(std::move(program)) {}

  bool takeDue(double nowMs) {
    bool ok = true;
    for (std::size_t i = 0; i < requests_.size(); ++i) {
      if (taken_[i] || nowMs + kTimeSlack < requests_[i].ms) continue;
      taken_[i] = true;
      std::string error;
      if (!headless::renderToPng(requests_[i].path, &error)) {
        complain(program_, "screenshot " + requests_[i].path + " not written: " + error);
        ok = false;
      }
    }
    return ok;
  }
  double lastMs() const {
    double last = 0;
    for (const auto& r : requests_) last = std::max(last, r.ms);
    return last;
  }

 private:
  std::vector<launch::ScreenshotRequest> requests_;
  std::vector<bool> taken_;
  std::string program_;
};

// When a run stops on its own: after --frames / --ms, or (headless, with
// neither) once the last screenshot and script event are done.
struct StopRule {
  std::optional<std::uint64_t> frames;
  std::optional<double> ms;
  bool reached(const EngineContext& engine) const {
    if (frames) return engine.frameCount() >= *frames;
    if (ms) return engine.runMs() + kTimeSlack >= *ms;
    return false;
  }
};

// SIGTERM and SIGINT end the run as closing the window does. The first one
// asks; the handler then falls back to the default, so a second one kills a
// run that does not stop.
volatile std::sig_atomic_t g_stopSignal = 0;

void onStopSignal(int signal) { g_stopSignal = signal; }

class StopSignals {
 public:
  StopSignals() {
    g_stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGTERM, &action, &oldTerm_);
    ::sigaction(SIGINT, &action, &oldInt_);
  }
  ~StopSignals() {
    ::sigaction(SIGTERM, &oldTerm_, nullptr);
    ::sigaction(SIGINT, &oldInt_, nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  static bool received() { return g_stopSignal != 0; }

 private:
  struct sigaction oldTerm_ {};
  struct sigaction oldInt_ {};
};

double wallMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Frames at kFrameMs of wall time each.
class FramePacer {
 public:
  // Runs the frame when its moment has come, else waits a little (at most 5 ms).
  template <class Frame>
  void tick(Frame& frame) {
    const double now = wallMs();
    if (now + 0.5 >= next_) {
      frame();
      next_ += kFrameMs;
      if (now - next_ > 5 * kFrameMs) next_ = now;  // fell far behind: do not race to catch up
    } else {
      SDL_Delay(static_cast<Uint32>(std::min(next_ - now, 5.0)));
    }
  }

 private:
  double next_ = wallMs();
};

}  // namespace

int runApp(int argc, char** argv, std::function<void()> start) {
#if defined(__GLIBC__)
  // Large blocks (decoded pictures) always come from the system and go back
  // to it when freed: otherwise the allocator raises this bound after the
  // first large free and keeps later pictures' memory once they are gone.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  const std::string program = argc > 0 && argv[0] ? std::filesystem::path(argv[0]).filename().string() : "voxa";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  launch::ParsedOptions parsed = launch::parseRunOptions(args);
  if (!parsed.ok()) {
    complain(program, parsed.error + " (see --help)");
    return 2;
  }
  const launch::RunOptions& options = parsed.options;
  if (options.help) {
    std::fputs(launch::usageText(program).c_str(), stdout);
    return 0;
  }
  headless::ParsedScript script;
  if (options.scriptFile) {
    script = headless::loadScript(*options.scriptFile);
    if (!script.ok()) {
      complain(program, script.error);
      return 2;
    }
  }
  if (options.dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(*options.dataDir, ec);
    if (ec || !std::filesystem::is_directory(*options.dataDir)) {
      complain(program, "cannot use the data folder " + *options.dataDir);
      return 1;
    }
    platform::setDocumentsDirectory(*options.dataDir);
  }

  // Ours, not SDL's: SDL would turn them into a quit event that only a
  // window's event loop reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  StopSignals stopSignals;

  if (options.headless) {
    // No sound card is wanted for a headless run; lengths still come from
    // the dummy device, so completions keep their timing.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Time away is measured on the wall clock: headless, it moves with the
    // frames, unless the frames keep real time. A seeded run starts it at a
    // time of the seed's.
    if (!options.realtime)
      platform::setVirtualWallClock(options.seed ? launch::seedClockStart(*options.seed)
                                                 : static_cast<std::int64_t>(std::time(nullptr)));
    // A scripted run never opens a browser or a mail client on the desktop.
    platform::setDesktopHandoffEnabled(false);
  }
  std::unique_ptr<sdl::WindowBackend> window;
  if (!options.headless) {
    std::string error;
    window = sdl::WindowBackend::open("VOXA-R9", &error);
    if (!window) {
      complain(program, error + " (try --headless)");
      return 1;
    }
  }

  int status = 0;
  {
    EngineContext engine;
    if (window) hooks::setRenderer([&window] { window->drawAndPresent(); });
    headless::ScriptPlayer player(script.events);
    Screenshots screenshots(options.screenshots, program);
    StopRule stop{options.frames, options.ms};
    if (options.headless && !stop.frames && !stop.ms) {
      stop.ms = std::max({screenshots.lastMs(), player.lastMs(), kFrameMs});
    }

    if (start) start();
    // The game seeds its generator from the clock as it loads; a given seed
    // takes over from that before the first frame.
    if (options.seed) platform::seedRandom(*options.seed);
    engine.queueSystemEvent(SystemEventType::ApplicationStart);

    auto runFrame = [&] {
      player.queueDue(engine);
      engine.stepFrame();
      if (!screenshots.takeDue(engine.runMs())) status = 1;
    };

    auto running = [&] { return !stop.reached(engine) && !platform::exitRequested() && !StopSignals::received(); };
    if (!window && !options.realtime) {
      while (running()) runFrame();
    } else if (!window) {
      FramePacer pacer;  // --realtime
      while (running()) pacer.tick(runFrame);
    } else {
      FramePacer pacer;
      bool open = true;
      while (open && running()) {
        open = window->pumpEvents(engine);
        if (!open) break;
        pacer.tick(runFrame);
      }
    }
    // However the run ends (the window closed, the game asked, --frames or
    // --ms used up, a stop signal), it is the application's exit: one last
    // frame tells the game. A suspended app has already said goodbye at its
    // suspend, and its time away runs from then.
    if (!engine.suspended()) {
      engine.queueSystemEvent(SystemEventType::ApplicationExit);
      engine.stepFrame();
    }
    // Nothing the game saved is lost at the exit.
    storage::flushPendingWrites();
    hooks::setRenderer({});
  }
  if (window) {
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return status;
}

}  // namespace engine
