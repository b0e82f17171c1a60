/*
 * Draws the walking people of the map, the nurse and the exclamation mark, and queues a job for
 * each picture. personFrame paints one figure from a Look (colours and build) and a Pose (facing
 * and leg step); sheetOf and nurseSheet line such frames up side by side in a fixed order. That
 * order is what ties a frame number to a pose, so changing it changes which picture a sequence
 * shows. addPeopleJobs holds the table of looks and checks each sheet's size before writing it.
 */
#include "tools/assetgen/people_art.h"

#include <algorithm>
#include <array>
#include <string>

#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/asset_tree.h"
#include "tools/assetgen/canvas.h"

namespace assetgen {
namespace {

// Width of every frame, and also the height of all but the nurse's, which are one row taller.
constexpr int kFrame = 66;
constexpr Rgba kInk{30, 24, 30, 255};

// The looks below are filled in by position, so a new field belongs at the end and the existing
// order must stay.
struct Look {
  Rgba skin, hair, top, legs, shoe;
  int bodyWidth = 28;  // the fat man is wider
  bool longHair = false, skirt = false, bald = false;
};

enum class Facing { Down, Up, Left, Right };

// One pose: a facing and a leg step (0 standing, 1 and 2 the two strides).
struct Pose {
  Facing facing;
  int step;
};

// Paints one figure from the legs up to the head, later parts covering earlier ones, and outlines
// the result. The figure is placed from the bottom: its shoes end at row height - 2, which leaves
// one row below for the outline.
Canvas personFrame(const Look& look, Pose pose, int height) {
  Canvas c(kFrame, height);
  const int cx = kFrame / 2, top = height - 64;
  // The two strides are mirror images: the sign of swing decides which leg and arm lead, and 0
  // leaves them level.
  const int swing = pose.step == 0 ? 0 : (pose.step == 1 ? 5 : -5);
  const bool front = pose.facing == Facing::Down || pose.facing == Facing::Up;
  const int bw = look.bodyWidth;
  // legs
  if (look.skirt) {
    c.fillPolygon({{cx - bw / 2.0, top + 40.0}, {cx + bw / 2.0, top + 40.0}, {cx + bw / 2.0 + 5, top + 52.0},
                   {cx - bw / 2.0 - 5, top + 52.0}},
                  look.legs);
    // Under a skirt a stride only moves one leg 2 pixels inwards: the left one for a positive
    // swing, the right one for a negative.
    c.fillRect(cx - 9 + std::max(0, swing) / 2, top + 52, 5, 8, look.skin);
    c.fillRect(cx + 4 - std::max(0, -swing) / 2, top + 52, 5, 8, look.skin);
  } else if (front) {
    // Seen from the front or back, a stride shortens one leg from 16 to 11 rows at its upper end;
    // the lower end stays at the shoe.
    c.fillRect(cx - 11, top + 42 + std::max(0, swing), 9, 16 - std::max(0, swing), look.legs);
    c.fillRect(cx + 2, top + 42 + std::max(0, -swing), 9, 16 - std::max(0, -swing), look.legs);
  } else {
    // From the side the legs part by 5 pixels each way. Standing, both rectangles coincide and the
    // darker one, painted last, is what shows.
    c.fillRect(cx - 5 + swing, top + 42, 10, 16, look.legs);
    c.fillRect(cx - 5 - swing, top + 42, 10, 16, shade(look.legs, 0.8));
  }
  c.fillRect(cx - 12, top + 57, 11, 6, look.shoe);
  c.fillRect(cx + 1, top + 57, 11, 6, look.shoe);
  // body and arms
  fillRoundedRect(c, cx - bw / 2, top + 24, bw, 20, 6, look.top);
  if (front) {
    // Halving the swing gives 2 or -2, so one arm drops by 2 pixels while the other rises by 2.
    c.fillRect(cx - bw / 2 - 6, top + 26 + swing / 2, 6, 15, look.top);
    c.fillRect(cx + bw / 2, top + 26 - swing / 2, 6, 15, look.top);
  } else {
    // The single visible arm moves against the lighter leg, as in a natural walk.
    c.fillRect(cx - 3 - swing, top + 26, 7, 15, shade(look.top, 0.85));
  }
  // head
  c.fillEllipse(cx, top + 14, 12, 12, look.skin);
  // A bald head still gets hair when seen from behind, so the back view differs from a bare skull.
  if (!look.bald || pose.facing == Facing::Up) c.fillEllipse(cx, top + 6, 12, 6, look.hair);
  // From behind, long hair hangs 22 rows down. In other views it stops after 6, above the eyes,
  // which start at top + 13.
  if (look.longHair) c.fillRect(cx - 12, top + 6, 24, pose.facing == Facing::Up ? 22 : 6, look.hair);
  const Rgba eye{30, 30, 40, 255};
  switch (pose.facing) {
    case Facing::Up:
      c.fillEllipse(cx, top + 13, 12, 10, look.hair);
      break;
    case Facing::Down:
      c.fillRect(cx - 6, top + 13, 3, 4, eye);
      c.fillRect(cx + 3, top + 13, 3, 4, eye);
      break;
    case Facing::Left:
      c.fillRect(cx - 8, top + 13, 3, 4, eye);
      c.fillEllipse(cx + 8, top + 12, 5, 8, look.hair);
      break;
    case Facing::Right:
      c.fillRect(cx + 5, top + 13, 3, 4, eye);
      c.fillEllipse(cx - 8, top + 12, 5, 8, look.hair);
      break;
  }
  // The outline comes last so that it runs around the whole figure and not around its parts.
  return outlined(c, kInk);
}

using FrameOrder = std::array<Pose, 12>;

// Frames as the people's sequences read them: 1 down, 2 up, 3 left and 10
// right standing; 4 and 9 the down strides, 5 and 8 up, 6 left, 7 right.
constexpr FrameOrder kPersonOrder{{{Facing::Down, 0}, {Facing::Up, 0}, {Facing::Left, 0}, {Facing::Down, 1},
                                   {Facing::Up, 1}, {Facing::Left, 1}, {Facing::Right, 1}, {Facing::Up, 2},
                                   {Facing::Down, 2}, {Facing::Right, 0}, {Facing::Down, 0}, {Facing::Down, 0}}};
// The girls' order: 1 left, 5 down, 6 up, 12 right standing; 2 and 11 the
// down strides, 3 and 10 up, 4 left, 9 right.
constexpr FrameOrder kGirlOrder{{{Facing::Left, 0}, {Facing::Down, 2}, {Facing::Up, 1}, {Facing::Left, 1},
                                 {Facing::Down, 0}, {Facing::Up, 0}, {Facing::Down, 0}, {Facing::Down, 0},
                                 {Facing::Right, 1}, {Facing::Up, 2}, {Facing::Down, 1}, {Facing::Right, 0}}};

Canvas sheetOf(const Look& look, const FrameOrder& order) {
  Canvas sheet(kFrame * 12, kFrame);
  // Frame numbers in the notes above count from 1, the index from 0: frame 10 is index 9 and
  // starts at x 594.
  for (std::size_t i = 0; i < order.size(); ++i) sheet.paste(personFrame(look, order[i], kFrame), static_cast<int>(i) * kFrame, 0);
  return sheet;
}

// The nurse: 1 facing the player, 2 bowing, 3 and 6 walking sideways, 5
// her back to the player (at the machine); 4, 7 and 8 repeat those.
Canvas nurseSheet() {
  const Look nurse{{250, 215, 185, 255}, {240, 150, 180, 255}, {250, 250, 250, 255}, {250, 200, 220, 255},
                   {240, 240, 240, 255}, 26, true, true, false};
  constexpr int h = 67;
  Canvas sheet(kFrame * 8, h);
  const std::array<Pose, 8> poses{{{Facing::Down, 0}, {Facing::Down, 0}, {Facing::Left, 1}, {Facing::Down, 0},
                                   {Facing::Up, 0}, {Facing::Left, 2}, {Facing::Left, 0}, {Facing::Up, 0}}};
  for (int i = 0; i < 8; ++i) {
    Canvas frame = personFrame(nurse, poses[static_cast<std::size_t>(i)], h);
    if (i == 1) {  // the bow: head and shoulders lowered
      Canvas bowed(kFrame, h);
      // The part from row 40 down stays in place and the upper 40 rows are pasted 8 lower on top
      // of it, so the upper body overlaps the waist. The reverse order would cover the lowered
      // part.
      bowed.paste(frame.crop({0, 40, kFrame, h - 40}), 0, 40);
      bowed.paste(frame.crop({0, 0, kFrame, 40}), 0, 8);
      frame = bowed;
    }
    // the nurse's cap
    frame.fillRect(kFrame / 2 - 7, h - 64, 14, 5, Rgba{255, 255, 255, 255});
    frame.fillRect(kFrame / 2 - 1, h - 64, 3, 5, Rgba{220, 40, 60, 255});
    sheet.paste(frame, i * kFrame, 0);
  }
  return sheet;
}

Canvas exclamationMark() {
  Canvas c(34, 36);
  // The plate leaves one free pixel on every side for the outline.
  fillRoundedRect(c, 1, 1, 32, 34, 8, Rgba{255, 255, 255, 255});
  c.fillPolygon({{13, 5}, {21, 5}, {19, 23}, {15, 23}}, Rgba{220, 30, 30, 255});
  c.fillEllipse(17, 29, 3.5, 3.5, Rgba{220, 30, 30, 255});
  return outlined(c, kInk);
}

struct SheetJob {
  const char* path;
  Look look;
  // Chooses the frame order only; skirt and long hair come from the look.
  bool girl;
};

}  // namespace

void addPeopleJobs(JobList& jobs) {
  const Rgba skin{245, 205, 165, 255}, darkSkin{180, 125, 85, 255}, shoe{45, 35, 35, 255};
  const std::array<SheetJob, 7> sheets{{
      {"map/draco.png", {skin, {60, 150, 70, 255}, {40, 90, 170, 255}, {40, 40, 60, 255}, shoe}, false},
      {"map/dudeSprite.png", {darkSkin, {40, 30, 25, 255}, {240, 180, 40, 255}, {70, 90, 140, 255}, shoe}, false},
      {"map/fighter.png", {skin, {20, 20, 20, 255}, {250, 250, 250, 255}, {250, 250, 250, 255}, shoe, 30}, false},
      {"map/grandpaSprite.png", {skin, {200, 200, 205, 255}, {120, 90, 60, 255}, {90, 80, 70, 255}, shoe, 28, false, false, true}, false},
      {"map/fatGuy.png", {skin, {140, 80, 40, 255}, {200, 60, 60, 255}, {60, 60, 90, 255}, shoe, 40}, false},
      {"map/girl1Sprite.png", {skin, {230, 190, 80, 255}, {230, 110, 170, 255}, {150, 70, 160, 255}, shoe, 24, true, true}, true},
      {"map/girl2Sprite.png", {darkSkin, {30, 20, 20, 255}, {90, 190, 200, 255}, {40, 110, 130, 255}, shoe, 24, true, true}, true},
  }};
  for (const auto& s : sheets) {
    // The table entry is captured by value, because the array is gone by the time the job runs.
    // Its path pointer stays valid since it points to a string literal.
    jobs.push_back({s.path, [s](const AssetTree& t) {
                      const Canvas sheet = sheetOf(s.look, s.girl ? kGirlOrder : kPersonOrder);
                      AssetTree::expectSize(s.path, sheet, 12 * kFrame, kFrame);
                      t.writePng(s.path, sheet);
                    }});
  }
  jobs.push_back({"map/nurse.png", [](const AssetTree& t) {
                    const Canvas sheet = nurseSheet();
                    // The nurse has 8 frames of 67 rows where the others have 12 of 66, so her
                    // sheet gets its own job; the height must match h in nurseSheet.
                    AssetTree::expectSize("map/nurse.png", sheet, 8 * kFrame, 67);
                    t.writePng("map/nurse.png", sheet);
                  }});
  jobs.push_back({"map/!.png", [](const AssetTree& t) {
                    const Canvas mark = exclamationMark();
                    AssetTree::expectSize("map/!.png", mark, 34, 36);
                    t.writePng("map/!.png", mark);
                  }});
}

}  // namespace assetgen
