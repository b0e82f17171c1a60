/*
 * Opens an SDL window, picks how its frames are drawn, and turns SDL's events into the engine's
 * touches, keys, text, shakes and system events. Opening makes the window first and then a frame
 * sink on it, and the backend owns both from there. Each pump empties SDL's queue through one
 * handler and then hands the engine the content height that the drawn size gives. Pointer
 * positions go from window points to drawn pixels to content units, using the sink's current size,
 * so input and drawing share one mapping.
 */
#include "engine/sdl/window_backend.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/display/display_internal.h"
#include "engine/native/native.h"
#include "engine/sdl/frame_sink.h"

namespace engine::sdl {
namespace {
constexpr std::uint64_t kMouseTouchId = 1;
// Added to SDL's finger id, so finger 0 is queued as touch 100, apart from the mouse's 1.
constexpr std::uint64_t kFingerTouchBase = 100;
// A swipe: at least this share of the window's width within the window of
// time, mostly sideways; then a pause before the next one counts.
constexpr double kSwipeWindowMs = 150;
// In a window 800 wide this is 360.
constexpr float kSwipeShareOfWidth = 0.45f;
constexpr double kSwipeCooldownMs = 600;
}  // namespace

// The cases give fixed names, with Escape and the Android back key sharing one. Any other key
// takes SDL's own name in lower case, so "A" becomes "a"; a key SDL has no name for gives an empty
// string.
std::string keyName(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return "back";
    case SDLK_SPACE: return "space";
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_TAB: return "tab";
    case SDLK_DELETE: return "deleteForward";
    default: break;
  }
  std::string name = SDL_GetKeyName(key);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which the
  // bytes of a non-ASCII name can be.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

// Compares the newest position with the oldest one still inside the time window, so a quick move
// out and back cancels itself. With a width of 800, going from x 100 to x 470 in 120 ms gives dx
// 370, which passes 360, and counts if dy stays under 185. Position and width must be in the same
// unit.
bool SwipeShakeDetector::onMotion(double ms, float x, float y, float windowWidth) {
  samples_.push_back({ms, x, y});
  while (!samples_.empty() && ms - samples_.front().ms > kSwipeWindowMs) samples_.pop_front();
  // Samples are stored before this test, so a move begun during the pause can count as soon as the
  // pause ends.
  if (ms - lastShakeMs_ < kSwipeCooldownMs || samples_.size() < 2) return false;
  const Sample& first = samples_.front();
  const float dx = std::fabs(x - first.x), dy = std::fabs(y - first.y);
  if (dx >= kSwipeShareOfWidth * windowWidth && dy < dx / 2) {
    lastShakeMs_ = ms;
    samples_.clear();
    return true;
  }
  return false;
}

namespace {
// What the environment asks for, else what the caller does.
WindowBackend::Drawing chosenDrawing(WindowBackend::Drawing asked) {
  // A definite choice by the caller wins; the variable is read only for Auto, and a value other
  // than the two exact words leaves it Auto.
  if (asked != WindowBackend::Drawing::Auto) return asked;
  const char* env = std::getenv("VOXA_WINDOW_DRAWING");
  if (env && std::string(env) == "accelerated") return WindowBackend::Drawing::Accelerated;
  if (env && std::string(env) == "software") return WindowBackend::Drawing::Software;
  return asked;
}

// No render device at all: no graphics card to look for.
bool noRenderDevice() {
#if defined(__linux__)
  return !std::filesystem::exists("/dev/dri");
#else
  // Elsewhere the answer is left to the renderer SDL makes, which is tested once it exists.
  return false;
#endif
}

// Null means no sink could be made, and the window stays the caller's to destroy. Go by the
// returned pointer, not by the error text: a first attempt may have filled it before the fallback
// worked.
std::unique_ptr<internal::FrameSink> makeSink(SDL_Window* window, const WindowBackend::Options& options,
                                              std::string* error) {
  using Drawing = WindowBackend::Drawing;
  const Drawing drawing = chosenDrawing(options.drawing);
  // A named driver skips the device check, since the caller wants that one tried.
  if (drawing == Drawing::Software || (drawing == Drawing::Auto && options.renderDriver.empty() && noRenderDevice())) {
    if (options.renderDriver.empty()) return internal::windowSurfaceSink(window, error);
    SDL_Renderer* renderer = internal::makeRenderer(window, options.renderDriver, error);
    return renderer ? internal::streamedSink(window, renderer, error) : nullptr;
  }
  // SDL's best renderer (or the one named), else its software one.
  SDL_Renderer* renderer = internal::makeRenderer(window, options.renderDriver, error);
  // A named driver gets no substitute: when it fails, so does the sink.
  if (!renderer && options.renderDriver.empty()) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) return nullptr;
  // Asking for Accelerated skips this test and keeps even a renderer that works on the CPU.
  if (drawing == Drawing::Auto && internal::drawsOnTheCpu(renderer)) {
    // A renderer that rasterises on the CPU does worse than the engine's own
    // software path.
    if (options.renderDriver.empty()) {
      // The renderer must go first, as SDL does not allow a window's surface to be used together
      // with a renderer on that window.
      SDL_DestroyRenderer(renderer);
      return internal::windowSurfaceSink(window, error);
    }
    return internal::streamedSink(window, renderer, error);
  }
  return internal::acceleratedSink(window, renderer);
}
}  // namespace

std::unique_ptr<WindowBackend> WindowBackend::open(const std::string& title, std::string* error) {
  return open(title, Options{}, error);
}

std::unique_ptr<WindowBackend> WindowBackend::open(const std::string& title, const Options& options,
                                                   std::string* error) {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    if (error) *error = std::string("cannot start the video system: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // fingers come as finger events only
  // The click that brings the window to the front also acts: SDL otherwise
  // drops a click that comes with the focus.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                        options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) {
    if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  auto sink = makeSink(window, options, error);
  if (!sink) {
    // No backend owns the window yet, so it has to be destroyed here.
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // Without this SDL may send no text events, which are the source of typed characters.
  SDL_StartTextInput();
  return std::unique_ptr<WindowBackend>(new WindowBackend(window, std::move(sink)));
}

WindowBackend::WindowBackend(SDL_Window* window, std::unique_ptr<internal::FrameSink> sink)
    : window_(window), sink_(std::move(sink)) {}

WindowBackend::~WindowBackend() {
  sink_.reset();  // its renderer and textures go before the window
  SDL_DestroyWindow(window_);
}

render::View WindowBackend::view() const {
  const SDL_Point size = sink_->outputSize();
  return render::letterbox(size.x, size.y);
}

std::string WindowBackend::drawingName() const { return sink_->name(); }

// For a window of 800 x 600 points drawn at 1600 x 1200 pixels, the point (400, 300) becomes pixel
// (800, 600) before the view maps it. A window size of zero uses a factor of 1 rather than
// dividing by it.
Point WindowBackend::toContent(float windowX, float windowY) const {
  // Window points to drawn pixels (they differ on high-density screens).
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const SDL_Point drawn = sink_->outputSize();
  const int pw = drawn.x, ph = drawn.y;
  const float sx = ww > 0 ? static_cast<float>(pw) / ww : 1, sy = wh > 0 ? static_cast<float>(ph) / wh : 1;
  return render::pixelToContent(view(), windowX * sx, windowY * sy);
}

void WindowBackend::drawAndPresent() { sink_->drawAndPresent(); }

bool WindowBackend::pumpEvents(EngineContext& engine) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, engine);
  // The window's aspect decides how much of the content height shows.
  const render::View v = view();
  // Set after the events, so a resize in this batch already counts. A height of 1920 pixels at
  // scale 2 gives 960 units.
  display::internal::setActualContentHeight(static_cast<float>(v.pixelHeight) / v.scale);
  return !closed_;
}

void WindowBackend::handle(const SDL_Event& e, EngineContext& engine) {
  switch (e.type) {
    case SDL_QUIT:
      closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      // The flag pairs the two events: repeated minimising queues one suspend, and a restore
      // followed by a shown event queues one resume.
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !suspended_) {
        suspended_ = true;
        engine.queueSystemEvent(SystemEventType::ApplicationSuspend);
      } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                 suspended_) {
        suspended_ = false;
        engine.queueSystemEvent(SystemEventType::ApplicationResume);
      } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        closed_ = true;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      // Mouse events that SDL makes from touches are dropped, or one finger would arrive as two
      // touches.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (!mouseDown_) {
        mouseDown_ = true;
        const Point p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        engine.queueTouch(TouchPhase::Began, p.x, p.y, kMouseTouchId);
      }
      break;
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const Point p = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      // With the left button held, motion is a drag and never feeds the swipe detector; only free
      // movement can shake.
      if (mouseDown_) {
        engine.queueTouch(TouchPhase::Moved, p.x, p.y, kMouseTouchId);
      } else {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (swipe_.onMotion(static_cast<double>(SDL_GetTicks64()), static_cast<float>(e.motion.x),
                            static_cast<float>(e.motion.y), static_cast<float>(ww))) {
          engine.queueShake();
        }
      }
      break;
    }
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      // An end is queued only for a press that was queued, so each mouse touch has its beginning.
      if (mouseDown_) {
        mouseDown_ = false;
        const Point p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        engine.queueTouch(TouchPhase::Ended, p.x, p.y, kMouseTouchId);
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      int ww = 1, wh = 1;
      SDL_GetWindowSize(window_, &ww, &wh);
      // SDL gives finger positions as shares of the window, so 0.5 across 800 points is 400.
      const Point p = toContent(e.tfinger.x * ww, e.tfinger.y * wh);
      const TouchPhase phase = e.type == SDL_FINGERDOWN   ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
      engine.queueTouch(phase, p.x, p.y, kFingerTouchBase + static_cast<std::uint64_t>(e.tfinger.fingerId));
      break;
    }
    case SDL_KEYDOWN: {
      if (e.key.repeat) {
        // Held editing keys repeat inside a text field; nothing else does.
        const std::string name = keyName(e.key.keysym.sym);
        if (name == "backspace") engine.queueTextKey(name);
        break;
      }
      const std::string name = keyName(e.key.keysym.sym);
      engine.queueKey(name, KeyPhase::Down);
      // These two produce no text event, so a text field gets them by name, beside the ordinary
      // key event.
      if (name == "backspace" || name == "return") engine.queueTextKey(name);
      // The space bar shakes the phone, unless it is typing a space.
      if (name == "space" && !native::internal::fieldHasKeyboard()) engine.queueShake();
      break;
    }
    case SDL_KEYUP:
      engine.queueKey(keyName(e.key.keysym.sym), KeyPhase::Up);
      break;
    case SDL_TEXTINPUT:
      engine.queueText(e.text.text);
      break;
    default:
      break;
  }
}

}  // namespace engine::sdl
