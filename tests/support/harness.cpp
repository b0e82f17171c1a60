/*
 * Drives one engine frame by frame on behalf of a test. The touch, key, sensor and typing helpers
 * queue an event and then step the engine, so the event has been handed over when they return. The
 * finders walk the object layers anew on each call and keep no list, so their results reflect the
 * current state. Platform settings are process-wide: the constructor sets them before the engine
 * exists, and the destructor takes several of them back once it is gone.
 */
#include "tests/support/harness.h"

#include <cmath>
#include <functional>

#include "engine/headless/offscreen.h"
#include "engine/input/hit_test.h"
#include "engine/input/input_system.h"
#include "engine/render/image_cache.h"

namespace test {
namespace {
// Goes depth first and calls fn on a group before its children, which gives draw order. A null
// object is skipped, so a missing layer does no harm.
void visit(const engine::ObjectPtr& o, const std::function<void(const engine::ObjectPtr&)>& fn) {
  if (!o) return;
  fn(o);
  if (o->kind() == engine::ObjectKind::Group)
    for (const auto& c : static_cast<const engine::Group&>(*o).children()) visit(c, fn);
}

// True when `o` is `ancestor` or lies inside it.
bool isInside(const engine::ObjectPtr& o, const engine::ObjectPtr& ancestor) {
  for (engine::ObjectPtr p = o; p; p = p->parent())
    if (p == ancestor) return true;
  return false;
}

void visitLayers(const std::function<void(const engine::ObjectPtr&)>& fn) {
  visit(engine::display::stage(), fn);
  visit(engine::display::overlay(), fn);
  visit(engine::display::internal::nativeLayer(), fn);
}
}  // namespace

Harness::Harness(HarnessOptions options) : documents_("voxa-docs") {
  engine::setConsoleEcho(options.echoConsole);
  engine::platform::setDocumentsDirectory(documents_.path());
  engine::platform::setVirtualWallClock(options.wallClockStart);
  engine::platform::seedRandom(options.randomSeed);
  engine::platform::setPlatformNameOverride(options.platformName);
  engine::platform::setDesktopHandoffEnabled(false);
  engine::images::clearCache();  // so every test hears about a missing picture
  // Created last, so that the engine starts with the clock, random seed, platform name and
  // documents folder set above.
  engine_ = std::make_unique<engine::EngineContext>();
}

Harness::~Harness() {
  // The engine goes first, while the virtual clock and platform name are still in force. The
  // temporary documents folder is a member and is destroyed after this body.
  engine_.reset();
  engine::platform::setVirtualWallClock(std::nullopt);
  engine::platform::setPlatformNameOverride(std::nullopt);
  engine::setConsoleEcho(true);
}

void Harness::advanceFrames(int frames) {
  for (int i = 0; i < frames; ++i) engine_->stepFrame();
}

void Harness::advanceMs(double ms) {
  if (ms <= 0) return;
  // Rounds up to whole frames. The small subtraction absorbs floating-point noise: a quotient of
  // 3.0000000001 would otherwise round up to 4 frames instead of 3.
  advanceFrames(static_cast<int>(std::ceil(ms / engine::kFrameMs - 1e-9)));
}

bool Harness::advanceUntil(const std::function<bool()>& done, int maxFrames) {
  // The condition is not tested before the first frame, so one frame runs even when it already
  // holds. With maxFrames at 0 or below nothing runs and the result is false.
  for (int i = 0; i < maxFrames; ++i) {
    advanceFrames(1);
    if (done()) return true;
  }
  return false;
}

void Harness::advanceWallClock(double seconds) { engine::platform::advanceVirtualWallClock(seconds * 1000.0); }

void Harness::touch(engine::TouchPhase phase, float x, float y, std::uint64_t touchId) {
  engine_->queueTouch(phase, x, y, touchId);
  advanceFrames(1);
}

void Harness::tapAt(float x, float y) {
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Ended, x, y);
}

bool Harness::tap(const engine::ObjectPtr& object) {
  // For a null or removed object no touch is sent at all.
  if (!object || object->isRemoved()) return false;
  const engine::Bounds b = object->contentBounds();
  const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  // Reachable when nothing above it that listens could take the touch first.
  bool reachable = false;
  for (const auto& hit : objectsAt(x, y)) {
    if (hit == object) {
      reachable = true;
      break;
    }
    // Objects without listeners are passed over, as are listeners inside the object itself. The
    // first listener outside it ends the search, since it could take the touch.
    if ((hit->hasTouchListener() || hit->hasTapListener()) && !isInside(hit, object)) break;
  }
  // The tap is sent even when the object is covered, so whatever lies on top receives it; only the
  // return value tells the two apart.
  tapAt(x, y);
  return reachable;
}

void Harness::drag(float fromX, float fromY, float toX, float toY, int steps) {
  touch(engine::TouchPhase::Began, fromX, fromY);
  // At least one move is sent, which also keeps the division below from dividing by zero. From 0
  // to 100 in 5 steps the moves land on 20, 40, 60, 80 and 100, so the last is already at the end
  // point before the touch ends there.
  steps = std::max(1, steps);
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    touch(engine::TouchPhase::Moved, fromX + (toX - fromX) * t, fromY + (toY - fromY) * t);
  }
  touch(engine::TouchPhase::Ended, toX, toY);
}

void Harness::key(const std::string& name) {
  keyDown(name);
  keyUp(name);
}

void Harness::keyDown(const std::string& name) {
  engine_->queueKey(name, engine::KeyPhase::Down);
  advanceFrames(1);
}

void Harness::keyUp(const std::string& name) {
  engine_->queueKey(name, engine::KeyPhase::Up);
  advanceFrames(1);
}

void Harness::systemEvent(engine::SystemEventType type) {
  engine_->queueSystemEvent(type);
  advanceFrames(1);
}

void Harness::accelerometer(const engine::AccelerometerEvent& sample) {
  engine_->queueAccelerometer(sample);
  advanceFrames(1);
}

void Harness::shake() {
  engine_->queueShake();
  // A shake is spread over several samples, so a single frame would not be enough to deliver it.
  advanceFrames(engine::internal::kShakeSamples);
}

void Harness::typeText(const std::string& utf8) {
  engine_->queueText(utf8);
  advanceFrames(1);
}

void Harness::textKey(const std::string& name) {
  engine_->queueTextKey(name);
  advanceFrames(1);
}

engine::ObjectPtr Harness::findByName(const std::string& name) const {
  engine::ObjectPtr found;
  visitLayers([&](const engine::ObjectPtr& o) {
    // The walk cannot be stopped early, so the test on `found` keeps the first match in draw order
    // and ignores later ones.
    if (!found && o->name == name) found = o;
  });
  return found;
}

std::vector<engine::ObjectPtr> Harness::findAllByName(const std::string& name) const {
  std::vector<engine::ObjectPtr> out;
  visitLayers([&](const engine::ObjectPtr& o) {
    if (o->name == name) out.push_back(o);
  });
  return out;
}

std::vector<std::shared_ptr<engine::Text>> Harness::allTexts() const {
  std::vector<std::shared_ptr<engine::Text>> out;
  visitLayers([&](const engine::ObjectPtr& o) {
    // The static cast is valid only because the kind has just been checked.
    if (o->kind() == engine::ObjectKind::Text) out.push_back(std::static_pointer_cast<engine::Text>(o));
  });
  return out;
}

std::shared_ptr<engine::Text> Harness::findByText(const std::string& text) const {
  for (auto& t : allTexts())
    if (t->text() == text) return t;
  return nullptr;
}

std::shared_ptr<engine::Text> Harness::findTextContaining(const std::string& part) const {
  for (auto& t : allTexts())
    if (t->text().find(part) != std::string::npos) return t;
  return nullptr;
}

std::vector<engine::ObjectPtr> Harness::objectsAt(float x, float y) const { return engine::internal::hitsAt(x, y); }

std::vector<engine::native::AlertInfo> Harness::alerts() const { return engine::native::openAlerts(); }

bool Harness::pressAlertButton(const std::string& label) {
  const auto open = engine::native::openAlerts();
  // Goes from the back of the list, so that of several alerts with the same label the newest is
  // answered.
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    for (std::size_t i = 0; i < it->buttons.size(); ++i)
      if (it->buttons[i] == label) return engine::native::pressAlertButton(it->id, static_cast<int>(i) + 1);
  }
  return false;
}

engine::headless::Picture Harness::picture(std::string* error) const { return engine::headless::renderPicture(error); }

bool Harness::screenshot(const std::filesystem::path& path, std::string* error) {
  return engine::headless::renderToPng(path, error);
}

}  // namespace test
