// Engine figures:
//  (a) one frame's update of 10,000 moving transitions (each glides back and
//      forth, about 170 turning round every frame) and 10,000 repeating timers
//      (budget: 0.2 ms of the thread's CPU a frame at the median, in a
//      release build; the wall time is printed beside it), then each half
//      on its own, to show where the time goes;
//  (b) one frame of 1,000 rotated, scaled, alpha-blended sprites from one
//      sheet drawn through the engine, against the same sprites drawn with
//      bare SDL calls on the same software target, in interleaved rounds
//      (budget: at most 1.0 x bare SDL_RenderCopyEx).
// With --update-only it prints (a) alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>
#include <string_view>
#include <tuple>
#include <vector>

#include "bench/support/figures.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/render/image_cache.h"
#include "engine/render/renderer.h"

namespace {

using namespace engine;

constexpr int kTransitions = 10000;
constexpr int kTimers = 10000;
constexpr int kSprites = 1000;
constexpr const char* kSheet = "bench/sheet.png";
constexpr int kCell = 64, kCols = 4;

// --- (a) transitions and timers ------------------------------------------

// Glides an object to the other side and back for as long as it lives; its
// x and alpha change every frame.
void glide(const std::weak_ptr<Object>& weak, double ms, bool out) {
  auto object = weak.lock();
  if (!object) return;
  transition::Params p;
  p.time = ms;
  p.x = out ? 600.0f : 0.0f;
  p.alpha = out ? 0.5f : 1.0f;
  p.easing = transition::Easing::InOutSine;
  p.onComplete = [weak, ms, out] { glide(weak, ms, !out); };
  transition::to(object, std::move(p));
}

struct UpdateScene {
  EngineContext engine;
  std::vector<ObjectPtr> boxes;
  explicit UpdateScene(int transitions = kTransitions, int timers = kTimers) {
    for (int i = 0; i < transitions; ++i) {
      boxes.push_back(display::newRect(nullptr, 0, 0, 4, 4));
      // Spread lengths (1 to 3 s, 2 s on average): about 170 turn round in
      // any one frame, each ending its transition and starting the next.
      glide(boxes.back(), 1000 + (i * 7919) % 2000, true);
    }
    for (int i = 0; i < timers; ++i) {
      // Repeating timers with spread phases: a few hundred fire every frame.
      timer::after(1000 + (i % 997), [] {}, 0);
    }
  }
};

void BM_UpdateTransitionsAndTimers(benchmark::State& state) {
  setConsoleEcho(false);
  UpdateScene scene;
  for (auto _ : state) scene.engine.stepFrame();
  state.counters["transitions"] = static_cast<double>(transition::activeCount());
  state.counters["timers"] = static_cast<double>(timer::activeCount());
}
BENCHMARK(BM_UpdateTransitionsAndTimers)->Unit(benchmark::kMillisecond);

// --- (b) sprites -----------------------------------------------------------

void makeSheet() {
  const int size = kCell * kCols;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
      const int cx = x % kCell - kCell / 2, cy = y % kCell - kCell / 2;
      const bool inside = cx * cx + cy * cy < (kCell / 2 - 2) * (kCell / 2 - 2);
      p[0] = static_cast<std::uint8_t>(x * 3);
      p[1] = static_cast<std::uint8_t>(y * 3);
      p[2] = 160;
      p[3] = inside ? 255 : 0;
    }
  images::internal::addPicture(kSheet, size, size, px);
}

struct SpriteScene {
  EngineContext engine;
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{nullptr, SDL_FreeSurface};
  std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> sdl{nullptr, SDL_DestroyRenderer};
  std::unique_ptr<render::Renderer> renderer;
  SDL_Texture* bareTexture = nullptr;
  std::vector<SDL_Vertex> bareVertices;  // 4 a sprite, as the engine places them
  struct Copy {
    SDL_Rect src;
    SDL_FRect dst;
    double angle;
    Uint8 alpha;
  };
  std::vector<Copy> bareCopies;

  SpriteScene() {
    makeSheet();
    target.reset(SDL_CreateRGBSurfaceWithFormat(0, 640, 1152, 32, SDL_PIXELFORMAT_RGBA32));
    sdl.reset(SDL_CreateSoftwareRenderer(target.get()));
    renderer = std::make_unique<render::Renderer>(sdl.get());
    renderer->setView(render::letterbox(640, 1152));
    auto sheet = newImageSheet(kSheet, GridSheetLayout{kCell, kCell, kCols * kCols, 0, 0});
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    auto surface = images::surface(kSheet);
    bareTexture = SDL_CreateTextureFromSurface(sdl.get(), surface.get());
    SDL_SetTextureBlendMode(bareTexture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(bareTexture, SDL_ScaleModeNearest);
    for (int i = 0; i < kSprites; ++i) {
      auto s = display::newSprite(nullptr, sheet, {SequenceData{"all", {1 + i % (kCols * kCols)}, 1000, 0}});
      s->setSequence("all");
      s->x = unit(rng) * 640;
      s->y = unit(rng) * 1152;
      s->rotation = unit(rng) * 360;
      s->xScale = s->yScale = 0.5f + unit(rng);
      s->alpha = 0.3f + 0.7f * unit(rng);
      // The same quad for bare SDL: corners through the same transform.
      const CutFrame* f = s->shownFrame();
      const Affine m = s->contentMatrix();
      const Bounds b = s->localBounds();
      const float u0 = f->srcX / 256, v0 = f->srcY / 256, u1 = (f->srcX + f->srcW) / 256, v1 = (f->srcY + f->srcH) / 256;
      const SDL_Color c{255, 255, 255, static_cast<Uint8>(s->alpha * 255)};
      const Point corners[4] = {m.apply(b.xMin, b.yMin), m.apply(b.xMax, b.yMin), m.apply(b.xMax, b.yMax),
                                m.apply(b.xMin, b.yMax)};
      const float us[4] = {u0, u1, u1, u0}, vs[4] = {v0, v0, v1, v1};
      for (int k = 0; k < 4; ++k) bareVertices.push_back({{corners[k].x, corners[k].y}, c, {us[k], vs[k]}});
      const float w = kCell * s->xScale, h = kCell * s->yScale;
      bareCopies.push_back({{static_cast<int>(f->srcX), static_cast<int>(f->srcY), kCell, kCell},
                            {s->x - w / 2, s->y - h / 2, w, h},
                            s->rotation,
                            c.a});
    }
  }
  ~SpriteScene() {
    renderer.reset();
    SDL_DestroyTexture(bareTexture);
  }

  void drawEngine() {
    renderer->drawFrame();
    SDL_RenderFlush(sdl.get());
  }
  void drawBareGeometry() {
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetRenderDrawColor(sdl.get(), 0, 0, 0, 255);
    SDL_RenderClear(sdl.get());
    for (int i = 0; i < kSprites; ++i) SDL_RenderGeometry(sdl.get(), bareTexture, &bareVertices[i * 4], 4, indices, 6);
    SDL_RenderFlush(sdl.get());
  }
  void drawBareCopyEx() {
    SDL_SetRenderDrawColor(sdl.get(), 0, 0, 0, 255);
    SDL_RenderClear(sdl.get());
    for (const Copy& c : bareCopies) {
      SDL_SetTextureAlphaMod(bareTexture, c.alpha);
      SDL_RenderCopyExF(sdl.get(), bareTexture, &c.src, &c.dst, c.angle, nullptr, SDL_FLIP_NONE);
    }
    SDL_RenderFlush(sdl.get());
  }
};

void BM_SpritesThroughEngine(benchmark::State& state) {
  setConsoleEcho(false);
  SpriteScene scene;
  for (auto _ : state) scene.drawEngine();
}
BENCHMARK(BM_SpritesThroughEngine)->Unit(benchmark::kMillisecond);

void BM_SpritesBareSdlGeometry(benchmark::State& state) {
  setConsoleEcho(false);
  SpriteScene scene;
  for (auto _ : state) scene.drawBareGeometry();
}
BENCHMARK(BM_SpritesBareSdlGeometry)->Unit(benchmark::kMillisecond);

void BM_SpritesBareSdlCopyEx(benchmark::State& state) {
  setConsoleEcho(false);
  SpriteScene scene;
  for (auto _ : state) scene.drawBareCopyEx();
}
BENCHMARK(BM_SpritesBareSdlCopyEx)->Unit(benchmark::kMillisecond);

// The budgets. Each figure is min / median / p95 over many samples; a ratio
// is taken round by round, each round timing both sides back to back, so
// that both see the same machine.
template <class F>
double timeMs(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

template <class F>
double medianMs(F&& f, int samples) {
  std::vector<double> ms;
  for (int i = 0; i < samples; ++i) ms.push_back(timeMs(f));
  return bench::spreadOf(ms).median;
}

// The thread's CPU time of each of `frames` frames of the scene.
std::vector<double> frameCpuMs(UpdateScene& scene, int frames, std::vector<double>* wallMs = nullptr) {
  std::vector<double> cpu;
  for (int i = 0; i < frames; ++i) {
    double spent = 0;
    const double wall = timeMs([&] { spent = bench::threadCpuMs([&] { scene.engine.stepFrame(); }); });
    if (wallMs) wallMs->push_back(wall);
    cpu.push_back(spent);
  }
  return cpu;
}

int reportBudgets(bool updateOnly) {
  int failures = 0;
  {
    UpdateScene scene;
    std::vector<double> ms;
    const std::vector<double> cpu = frameCpuMs(scene, 600, &ms);
    // Every box is between its ends and on its way: one more frame moves them all.
    std::vector<float> before;
    for (const auto& b : scene.boxes) before.push_back(b->x);
    scene.engine.stepFrame();
    std::size_t moved = 0;
    for (std::size_t i = 0; i < scene.boxes.size(); ++i) moved += scene.boxes[i]->x != before[i] ? 1 : 0;
    char what[160];
    std::snprintf(what, sizeof what,
                  "update of %zu transitions (%zu moved in the last frame) + %zu timers, CPU a frame",
                  transition::activeCount(), moved, timer::activeCount());
    failures += bench::reportAgainstBudget(what, bench::spreadOf(cpu), 0.2, "ms") && moved > 0 ? 0 : 1;
    std::printf("    wall a frame: %s min/median/p95\n", bench::format(bench::spreadOf(ms), "ms").c_str());
  }
  // The two halves on their own, to show where the update's time goes.
  for (const auto& [what, transitions, timers] :
       {std::tuple{"    the transitions alone", kTransitions, 0}, std::tuple{"    the timers alone", 0, kTimers}}) {
    UpdateScene scene(transitions, timers);
    std::printf("%s, CPU a frame: %s min/median/p95\n", what,
                bench::format(bench::spreadOf(frameCpuMs(scene, 600)), "ms").c_str());
  }
  if (updateOnly) return failures;
  {
    SpriteScene scene;
    constexpr int kRounds = 30, kSamples = 5;
    std::vector<double> engineMs, geometryMs, copyExMs, toCopyEx, toGeometry;
    for (int round = 0; round < kRounds; ++round) {
      const double e = medianMs([&] { scene.drawEngine(); }, kSamples);
      const double g = medianMs([&] { scene.drawBareGeometry(); }, kSamples);
      const double c = medianMs([&] { scene.drawBareCopyEx(); }, kSamples);
      engineMs.push_back(e);
      geometryMs.push_back(g);
      copyExMs.push_back(c);
      toCopyEx.push_back(e / c);
      toGeometry.push_back(e / g);
    }
    std::printf("%d sprites, a frame: engine %s, bare SDL_RenderGeometry %s, bare SDL_RenderCopyEx %s "
                "(min/median/p95 of %d interleaved rounds)\n",
                kSprites, bench::format(bench::spreadOf(engineMs), "ms").c_str(),
                bench::format(bench::spreadOf(geometryMs), "ms").c_str(),
                bench::format(bench::spreadOf(copyExMs), "ms").c_str(), kRounds);
    std::printf("engine / bare SDL_RenderGeometry: %s\n", bench::format(bench::spreadOf(toGeometry), "x").c_str());
    failures += bench::reportAgainstBudget("engine / bare SDL_RenderCopyEx", bench::spreadOf(toCopyEx), 1.0, "x") ? 0 : 1;
    std::printf("engine draw calls a frame: %zu, triangles: %zu\n", scene.renderer->lastStats().calls,
                scene.renderer->lastStats().triangles);
  }
  return failures;
}

}  // namespace

// --update-only: just the update's figure (no benchmarks, no sprites), for
// timing one build against another as whole runs.
int main(int argc, char** argv) {
  setConsoleEcho(false);
  if (argc == 2 && std::string_view(argv[1]) == "--update-only") return reportBudgets(true) == 0 ? 0 : 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return reportBudgets(false) == 0 ? 0 : 1;
}
