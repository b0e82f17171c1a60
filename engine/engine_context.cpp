// The context's frame loop drives every module of the engine, so it sits at
// the engine's top rather than in core/, which the modules build on.
#include "engine/core/engine_context.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/hooks.h"
#include "engine/display/display.h"
#include "engine/display/object_count.h"
#include "engine/display/sprite_clock.h"
#include "engine/engine_state.h"
#include "engine/platform/platform.h"
#include "engine/storage/storage.h"

namespace engine {
namespace {
EngineContext* g_current = nullptr;
std::uint64_t g_lastSerial = 0;
std::size_t g_moduleSlots = 0;

std::size_t countTree(const ObjectPtr& o) {
  if (!o) return 0;
  std::size_t n = 1;
  if (o->kind() == ObjectKind::Group)
    for (const ObjectPtr& c : static_cast<const Group&>(*o).children()) n += countTree(c);
  return n;
}
}  // namespace

namespace internal {
EngineContext::State* currentState() { return g_current ? &g_current->state() : nullptr; }
double nowMsOrZero() { return g_current ? g_current->state().nowMs : 0; }

std::size_t newModuleSlot() { return g_moduleSlots++; }

ModuleState* moduleSlot(std::size_t slot, std::unique_ptr<ModuleState> (*make)()) {
  if (!g_current) return nullptr;
  EngineContext::State& s = g_current->state();
  if (slot < s.modules.size() && s.modules[slot]) return s.modules[slot].get();
  if (!make) return nullptr;
  if (slot >= s.modules.size()) s.modules.resize(slot + 1);
  s.modules[slot] = make();
  s.moduleOrder.push_back(slot);
  return s.modules[slot].get();
}
}  // namespace internal

EngineContext::EngineContext() : state_(std::make_unique<State>()) {
  if (g_current) {
    std::fputs("engine: a second EngineContext was made while one exists\n", stderr);
    std::abort();
  }
  state_->serial = ++g_lastSerial;
  state_->stage = std::make_shared<Group>();
  state_->stage->name = "stage";
  state_->overlay = std::make_shared<Group>();
  state_->overlay->name = "overlay";
  state_->nativeLayer = std::make_shared<Group>();
  state_->nativeLayer->name = "nativeLayer";
  g_current = this;
}

EngineContext::~EngineContext() {
  State& s = *state_;
  // Modules let go of what they keep (alerts, focus) while the engine can
  // still be reached, newest first; then the teardown hooks (sounds,
  // textures, the game's own) run.
  for (auto it = s.moduleOrder.rbegin(); it != s.moduleOrder.rend(); ++it) s.modules[*it]->release();
  auto hooks = std::move(s.teardownHooks);
  s.teardownHooks.clear();
  for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
    if (*it) (*it)();
  hooks.clear();
  s.renderer = nullptr;
  s.frameHooks.clear();
  s.input.clear();
  s.timers.clear();
  s.transitions.clear();
  s.playingSprites.clear();
  // Removing the layers drops every listener on every object, which breaks
  // the cycles that listeners capturing their own objects would make.
  display::remove(s.nativeLayer);
  display::remove(s.overlay);
  display::remove(s.stage);
  // The modules' state goes last, newest first; one made during this
  // clean-up goes with the rest of the state.
  auto modules = std::move(s.modules);
  auto order = std::move(s.moduleOrder);
  s.modules.clear();
  s.moduleOrder.clear();
  for (auto it = order.rbegin(); it != order.rend(); ++it) modules[*it].reset();
  g_current = nullptr;
}

EngineContext& EngineContext::current() {
  if (!g_current) {
    std::fputs("engine: no EngineContext exists (make one before using the engine)\n", stderr);
    std::abort();
  }
  return *g_current;
}

bool EngineContext::exists() { return g_current != nullptr; }

void EngineContext::stepFrame() {
  State& s = *state_;
  // 1. the clock. The wall clock always moves; game time only while the app
  // is in the foreground, as on a phone, where a suspended app's timers,
  // transitions and frames stand still.
  const double before = s.nowMs;
  ++s.frame;
  platform::advanceVirtualWallClock(kFrameMs);
  if (!s.input.suspended) {
    ++s.gameFrame;
    s.nowMs = static_cast<double>(s.gameFrame) * 1000.0 / kFramesPerSecond;
  }
  // 2. input
  const bool wasSuspended = s.input.suspended;
  s.input.deliver(s.nowMs);
  // A suspended app may never come back: what it saved on its way out goes
  // to disk now. Failed saves are told on the game's thread.
  if (s.input.suspended && !wasSuspended) storage::flushPendingWrites();
  storage::deliverWriteReports();
  if (s.input.suspended) {
    // Only the engine's own per-frame work (notifications, audio) goes on.
    const FrameEvent e{s.nowMs, s.frame, 0};
    s.frameHooks.dispatchAll([&](std::function<void(const FrameEvent&)>& fn) { fn(e); });
    return;
  }
  // 3. timers
  s.timers.step(s.nowMs, s.frame);
  // 4. transitions
  s.transitions.step(s.nowMs, s.frame);
  // 5. sprites
  internal::SpriteClock::step(s, s.nowMs);
  // 6. enterFrame listeners, then the engine's own per-frame work
  const FrameEvent e{s.nowMs, s.frame, s.nowMs - before};
  s.input.frame.dispatchAll([&](FrameListener& fn) { fn(e); });
  s.frameHooks.dispatchAll([&](std::function<void(const FrameEvent&)>& fn) { fn(e); });
  // 7. drawing
  if (s.renderer) {
    auto draw = s.renderer;  // the renderer may be replaced while it draws
    draw();
  }
}

double EngineContext::nowMs() const { return state_->nowMs; }
double EngineContext::runMs() const { return static_cast<double>(state_->frame) * 1000.0 / kFramesPerSecond; }
bool EngineContext::suspended() const { return state_->input.suspended; }
std::uint64_t EngineContext::frameCount() const { return state_->frame; }

void EngineContext::queueTouch(TouchPhase phase, float x, float y, std::uint64_t touchId) {
  state_->input.queueTouch(phase, x, y, touchId);
}
void EngineContext::queueKey(const std::string& keyName, KeyPhase phase) { state_->input.queueKey(keyName, phase); }
void EngineContext::queueSystemEvent(SystemEventType type) { state_->input.queueSystemEvent(type); }
void EngineContext::queueAccelerometer(const AccelerometerEvent& sample) { state_->input.queueAccelerometer(sample); }
void EngineContext::queueShake() { state_->input.queueShake(); }
void EngineContext::queueText(const std::string& utf8) { state_->input.queueText(utf8); }
void EngineContext::queueTextKey(const std::string& keyName) { state_->input.queueTextKey(keyName); }

LiveCounts EngineContext::liveCounts() const {
  const State& s = *state_;
  LiveCounts c;
  c.objects = internal::liveObjectCount() - 3;  // less the three layer groups
  // The layer groups themselves are not counted as the game's objects.
  c.objectsOnStage = countTree(s.stage) - 1 + countTree(s.overlay) - 1;
  c.transitions = s.transitions.activeCount();
  c.timers = s.timers.activeCount();
  c.frameListeners = s.input.frame.size();
  c.runtimeListeners = s.input.runtimeListenerCount();
  return c;
}

}  // namespace engine

namespace engine::hooks {

ListenerId addFrameHook(std::function<void(const FrameEvent&)> fn) {
  return EngineContext::current().state().frameHooks.add(std::move(fn));
}
void removeFrameHook(ListenerId id) {
  if (auto* s = internal::currentState()) s->frameHooks.remove(id);
}
void setRenderer(std::function<void()> draw) { EngineContext::current().state().renderer = std::move(draw); }
bool hasRenderer() {
  auto* s = internal::currentState();
  return s && s->renderer;
}
void addTeardownHook(std::function<void()> fn) {
  if (fn) EngineContext::current().state().teardownHooks.push_back(std::move(fn));
}
std::uint64_t contextSerial() {
  auto* s = internal::currentState();
  return s ? s->serial : 0;
}

}  // namespace engine::hooks
