/*
 * Paints a small sprite sheet in memory, lays out a static scene around it and starts animations
 * that keep themselves going. The sheet has to be registered before the scene asks for it by path.
 * A spin or a glide is one finite transition whose completion starts the next, so after the start
 * only engine frames are needed. The callbacks and the frame listener hold weak pointers, so they
 * neither keep an object alive nor touch one that is gone.
 */
#include "tests/render/demo_scene.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/image_cache.h"

namespace enginetest {
namespace {

using namespace engine;

// A key rather than a file: makeSheet registers the picture under it and newImageSheet looks it
// up.
constexpr const char* kSheetPath = "demo/spinner_sheet.png";
constexpr int kCell = 16;
// The look tables and the sprite's frame list have to match this count.
constexpr int kFrames = 4;

// A 4-frame sheet of a little pixel creature, made in memory so the demo
// needs no asset on disk: the eyes look left, up, right and down.
void makeSheet() {
  const int w = kCell * kFrames, h = kCell;
  // Zero in all four channels leaves the pixels outside the body transparent.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4, 0);
  // Does no range check, so callers must stay inside the sheet. It overwrites what is there, which
  // is why the eyes and mouth are painted after the body.
  auto put = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
    p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
  };
  const int lookX[kFrames] = {-1, 0, 1, 0};
  const int lookY[kFrames] = {0, -1, 0, 1};
  for (int f = 0; f < kFrames; ++f) {
    const int ox = f * kCell;
    for (int y = 1; y < kCell - 1; ++y) {
      for (int x = 1; x < kCell - 1; ++x) {
        // Twice the distance from the cell's centre, which lies between pixels at 7.5, so the
        // circle test needs integers only. In the middle row x = 2 gives dx = -11, dy = -1 and
        // 122: inside 169 but beyond 100, so it is rim. x = 3 gives 82 and is body.
        const int dx = x * 2 - (kCell - 1), dy = y * 2 - (kCell - 1);
        if (dx * dx + dy * dy > 13 * 13) continue;
        const bool rim = dx * dx + dy * dy > 10 * 10;
        put(ox + x, y, rim ? 40 : 250, rim ? 120 : 190, rim ? 60 : 70);
      }
    }
    for (int eye = 0; eye < 2; ++eye) {
      const int ex = ox + (eye == 0 ? 5 : 10), ey = 6;
      put(ex, ey, 255, 255, 255);
      put(ex + 1, ey, 255, 255, 255);
      put(ex, ey + 1, 255, 255, 255);
      put(ex + 1, ey + 1, 255, 255, 255);
      put(ex + (lookX[f] > 0 ? 1 : 0), ey + (lookY[f] > 0 ? 1 : 0), 20, 20, 30);
    }
    for (int x = 6; x <= 9; ++x) put(ox + x, 11, 120, 40, 30);
  }
  images::internal::addPicture(kSheetPath, w, h, rgba);
}

display::TextOptions textAt(std::string text, float x, float y, Font font, float size, Color color) {
  display::TextOptions o;
  o.text = std::move(text);
  o.x = x;
  o.y = y;
  o.font = std::move(font);
  o.fontSize = size;
  o.align = TextAlign::Center;
  o.color = color;
  return o;
}

// Turns an object a full circle every `ms`, for as long as it lives.
void spinForever(const std::weak_ptr<Object>& weak, double ms) {
  auto object = weak.lock();
  if (!object || object->isRemoved()) return;
  // The transition aims at an absolute 360, so without this reset the next turn would start at its
  // target and stand still. 0 and 360 look the same, so the jump does not show.
  object->rotation = 0;
  transition::Params turn;
  turn.time = ms;
  turn.rotation = 360.0f;
  // Capturing the shared pointer instead would keep a removed object alive through its own
  // callback.
  turn.onComplete = [weak, ms] { spinForever(weak, ms); };
  transition::to(object, std::move(turn));
}

// Glides an object between two x positions, easing in and out.
void glide(const std::weak_ptr<Object>& weak, float fromX, float toX) {
  auto object = weak.lock();
  if (!object || object->isRemoved()) return;
  transition::Params move;
  move.time = 1500;
  move.x = toX;
  move.easing = transition::Easing::InOutSine;
  // Swaps the ends for the way back. A leg starts wherever the object is, so fromX serves only as
  // the next target.
  move.onComplete = [weak, fromX, toX] { glide(weak, toX, fromX); };
  transition::to(object, std::move(move));
}

}  // namespace

void startDemoScene() {
  makeSheet();
  const float cx = display::contentCenterX();

  // Made first, so that later objects on the stage are drawn over it.
  auto background = display::newRect(nullptr, cx, display::contentCenterY(), display::kContentWidth,
                                     display::kContentHeight);
  background->setFillColor(Fill::gradient({0.08f, 0.10f, 0.25f, 1}, {0.35f, 0.12f, 0.40f, 1}));

  auto title = display::newText(textAt("VOXA-R9", cx, 150, Font::pixel(), 96, {1, 0.9f, 0.3f, 1}));
  title->name = "demoTitle";
  display::newText(textAt("engine demonstration", cx, 240, Font::pixel(), 32, {0.85f, 0.9f, 1, 1}));

  auto panel = display::newRoundedRect(nullptr, cx, 560, 420, 420, 24);
  panel->setFillColor(0.12f, 0.14f, 0.30f, 0.85f);
  panel->strokeWidth = 4;
  panel->setStrokeColor(0.6f, 0.7f, 1.0f);

  auto sheet = newImageSheet(kSheetPath, GridSheetLayout{kCell, kCell, kFrames, 0, 0});
  auto sprite = display::newSprite(nullptr, sheet, {SequenceData{"look", {1, 2, 3, 4}, 1200, 0}});
  sprite->name = "demoSprite";
  sprite->x = cx;
  sprite->y = 560;
  // 16 pixels times 16 make 256 units; the diagonal of about 362 stays inside the 420 panel while
  // the sprite turns.
  sprite->xScale = sprite->yScale = 16;
  sprite->setSequence("look");
  sprite->play();
  spinForever(sprite, 4000);

  auto ball = display::newCircle(nullptr, 140, 860, 36);
  ball->name = "demoBall";
  ball->setFillColor(Fill::gradient({1, 0.5f, 0.2f, 1}, {0.9f, 0.2f, 0.4f, 1}, GradientDirection::Right));
  ball->strokeWidth = 3;
  ball->setStrokeColor(1, 1, 1);
  glide(ball, 140, 500);

  auto star = display::newPolygon(nullptr, cx, 980, {{0, -40}, {12, -12}, {40, -12}, {18, 6}, {26, 36},
                                                      {0, 18}, {-26, 36}, {-18, 6}, {-40, -12}, {-12, -12}});
  star->setFillColor(1, 0.85f, 0.2f);
  spinForever(star, 3000);

  auto line = display::newLine(nullptr, 60, 1060, 580, 1060);
  line->strokeWidth = 4;
  line->setStrokeColor(0.6f, 0.7f, 1.0f);

  auto clock = display::newText(textAt("frame 0", cx, 1110, Font::system(), 28, {1, 1, 1, 0.8f}));
  clock->name = "demoClock";
  // The listener is not removed with the scene, so it has to cope with a clock that is gone.
  std::weak_ptr<Text> weakClock = clock;
  runtime::addEnterFrameListener([weakClock](const FrameEvent& e) {
    if (auto c = weakClock.lock()) c->setText("frame " + std::to_string(e.frame));
  });
}

}  // namespace enginetest
