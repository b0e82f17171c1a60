/*
 * Paints the themed action buttons and the scenic backgrounds, and queues one job for each. A
 * button is layered from a dark slab, a gradient face and an enlarged 24 x 24 icon. A background
 * is painted back to front on a small grid, then blown up so its cells show as blocks, and a
 * thumbnail is shrunk from that. Themes and scenes live in static tables, and the jobs keep
 * pointers into them, so those tables must outlast the job list.
 */
#include "tools/assetgen/ui_art.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/food_art.h"
#include "tools/assetgen/rng.h"

namespace assetgen {
namespace {

const Rgba kDark{22, 24, 40, 255};
const Rgba kWhite{255, 255, 255, 255};

// ------------------------------------------------------------ buttons

enum class Icon { Stats, Food, Clean, Medical, Battle };

struct ButtonTheme {
  const char* folder;
  const char* prefix;  // "" for the default set, whose names carry no colour
  Rgba top, bottom;
};

// Icons on a 24 x 24 grid.
Canvas icon(Icon kind) {
  Canvas c(24, 24);
  switch (kind) {
    case Icon::Stats: {
      const int heights[] = {8, 14, 19};
      const Rgba cols[] = {{255, 90, 90, 255}, {255, 210, 70, 255}, {90, 220, 110, 255}};
      // Each bar's top is 21 minus its height, so all three stand on row 21, where the white base
      // line is drawn next.
      for (int i = 0; i < 3; ++i) c.fillRect(3 + i * 7, 21 - heights[i], 5, heights[i], cols[i]);
      c.fillRect(1, 21, 22, 2, kWhite);
      break;
    }
    case Icon::Food:
      // Returns at once, so the apple skips the dark outline added to the other icons at the end.
      return drawApple(24, 24, 0);
    case Icon::Clean: {
      // A broom sweeping, with a sparkle.
      c.drawLine(17, 2, 10, 14, 2.2, Rgba{150, 96, 50, 255});
      c.fillPolygon({{6, 12}, {13, 15}, {12, 22}, {2, 22}}, Rgba{250, 210, 90, 255});
      for (int i = 0; i < 3; ++i) c.drawLine(4.5 + i * 2.6, 16, 3.5 + i * 2.8, 21.5, 0.8, Rgba{200, 150, 50, 255});
      for (int d = -2; d <= 2; ++d) c.set(19 + d, 16, kWhite), c.set(19, 16 + d, kWhite);
      c.fillEllipse(20, 7, 1.6, 1.6, Rgba{190, 240, 255, 255});
      break;
    }
    case Icon::Medical: {
      c.fillEllipse(12, 12, 11, 11, kWhite);
      // The two bars are 4 x 14 and 14 x 4, both centred on (12, 12), which makes an even cross in
      // the disc.
      c.fillRect(10, 5, 4, 14, Rgba{230, 40, 50, 255});
      c.fillRect(5, 10, 14, 4, Rgba{230, 40, 50, 255});
      break;
    }
    case Icon::Battle: {
      // Two crossed swords.
      const Rgba blade{220, 226, 236, 255}, hilt{150, 96, 50, 255}, guard{250, 200, 70, 255};
      c.drawLine(4, 4, 17, 17, 2.4, blade);
      c.drawLine(20, 4, 7, 17, 2.4, blade);
      // Guards and hilts come after both blades so that they cover the blades' lower ends.
      c.drawLine(15, 19, 19, 15, 1.8, guard);
      c.drawLine(5, 15, 9, 19, 1.8, guard);
      c.drawLine(18, 18, 21, 21, 2.4, hilt);
      c.drawLine(6, 18, 3, 21, 2.4, hilt);
      break;
    }
  }
  return outlined(c, kDark);
}

Canvas button(const ButtonTheme& theme, Icon kind) {
  Canvas c(120, 146);
  // The slab starts 2 pixels in and the face 6, leaving a dark rim 4 pixels wide; the corner
  // radii, 22 and 18, differ by the same 4 so the rim keeps its width round the corners.
  fillRoundedRect(c, 2, 2, 116, 142, 22, kDark);
  Canvas face(108, 134);
  face.verticalGradient(theme.top, theme.bottom);
  // The gradient fills a plain rectangle, so this second canvas serves as a stencil: only face
  // pixels under a non-zero mask alpha are copied, which rounds the corners.
  Canvas mask(108, 134);
  fillRoundedRect(mask, 0, 0, 108, 134, 18, kWhite);
  for (int y = 0; y < 134; ++y)
    for (int x = 0; x < 108; ++x)
      if (mask.get(x, y).a) c.set(x + 6, y + 6, face.get(x, y));
  // A glossy band across the top and a darker lip at the bottom.
  fillRoundedRect(c, 14, 12, 92, 20, 10, withAlpha(kWhite, 70));
  fillRoundedRect(c, 12, 122, 96, 12, 6, withAlpha(kDark, 60));
  // The icon sits in a round well.
  c.fillEllipse(60, 72, 42, 42, withAlpha(kDark, 70));
  // Enlarged three times the icon is 72 pixels across, so stepping back 36 centres it in the well,
  // whose diameter is 84.
  c.pasteScaled(icon(kind), 60 - 36, 72 - 36, 3, 3);
  return c;
}

// ------------------------------------------------------------ backgrounds

struct Scene {
  const char* name;
  Rgba skyTop, skyBottom, hillFar, hillNear, ground;
  bool night;
};

// The ten themes: calm skies over hills, in their named colours.
// clang-format off
const Scene kScenes[] = {
    // name             sky top           sky bottom         far hills          near hills         ground           night
    {"red",            {150, 30, 46, 255}, {252, 150, 120, 255}, {190, 70, 80, 255},  {150, 40, 56, 255},  {120, 34, 44, 255}, false},
    {"yellow",         {236, 170, 40, 255}, {255, 238, 160, 255}, {226, 190, 80, 255}, {196, 150, 50, 255}, {160, 120, 40, 255}, false},
    {"green",          {50, 140, 90, 255},  {190, 240, 190, 255}, {110, 190, 110, 255}, {60, 150, 80, 255}, {40, 116, 60, 255}, false},
    {"blue",           {40, 96, 210, 255},  {170, 215, 255, 255}, {110, 170, 230, 255}, {60, 150, 120, 255}, {46, 120, 90, 255}, false},
    {"purple",         {90, 40, 150, 255},  {214, 176, 244, 255}, {160, 110, 210, 255}, {110, 70, 170, 255}, {86, 50, 140, 255}, false},
    {"blueandpurple",  {40, 70, 200, 255},  {190, 120, 230, 255}, {130, 110, 220, 255}, {90, 70, 180, 255}, {70, 50, 150, 255}, false},
    {"blackandred",    {8, 6, 10, 255},     {130, 20, 32, 255},   {60, 10, 18, 255},   {34, 8, 12, 255},    {20, 6, 8, 255},    true},
    {"blackandpurple", {8, 6, 12, 255},     {100, 40, 150, 255},  {50, 22, 78, 255},   {28, 12, 44, 255},   {18, 8, 28, 255},   true},
    {"blackandgreen",  {6, 10, 8, 255},     {30, 120, 60, 255},   {18, 60, 32, 255},   {10, 36, 20, 255},   {6, 24, 12, 255},   true},
    {"blackandblue",   {6, 8, 14, 255},     {30, 60, 150, 255},   {18, 32, 80, 255},   {10, 18, 48, 255},   {6, 12, 30, 255},   true},
};
// clang-format on

// Drawn on a coarse grid (four screen pixels a cell) for the game's pixel look.
Canvas sceneGrid(const Scene& s, int w, int h) {
  Canvas c(w, h);
  // With the 344-row grid this is row 213; the hills and ground below are placed relative to it.
  const int horizon = static_cast<int>(h * 0.62);
  // Seeding with the scene's name gives each theme its own layout that repeats on every run. The
  // draws are taken in sequence, so adding or removing one shifts everything random that follows
  // it.
  Rng rng(s.name);
  for (int y = 0; y < h; ++y) {
    const double t = std::min(1.0, static_cast<double>(y) / horizon);
    // Banded gradient: a few flat steps, like a pixel sky.
    const double stepped = std::floor(t * 14) / 14;
    const Rgba col = mix(s.skyTop, s.skyBottom, stepped);
    c.fillRect(0, y, w, 1, col);
  }
  // Sun or moon with a soft halo.
  const double sunX = w * 0.72, sunY = h * 0.2, sunR = w * 0.07;
  // Goes from the widest ring to the narrowest, so the faint layers overlap and the halo is
  // strongest next to the disc.
  for (int ring = 3; ring >= 1; --ring)
    c.fillEllipse(sunX, sunY, sunR * (1 + ring * 0.45), sunR * (1 + ring * 0.45),
                  withAlpha(mix(s.skyBottom, kWhite, 0.5), 40));
  c.fillEllipse(sunX, sunY, sunR, sunR,
                s.night ? mix(s.skyBottom, kWhite, 0.75) : mix(s.skyBottom, Rgba{255, 250, 220, 255}, 0.8));
  if (s.night) {
    // A slightly smaller disc in a dark sky colour, shifted up and to the right, covers part of
    // the moon and leaves a crescent at the lower left.
    c.fillEllipse(sunX + sunR * 0.4, sunY - sunR * 0.25, sunR * 0.85, sunR * 0.85, mix(s.skyTop, s.skyBottom, 0.15));
    for (int i = 0; i < 70; ++i) {
      const int x = rng.below(w), y = rng.below(horizon - 10);
      // The alpha runs from 120 to 254, so the sum fits in eight bits.
      const Rgba star = withAlpha(kWhite, static_cast<std::uint8_t>(120 + rng.below(135)));
      c.set(x, y, star);
      if (rng.below(6) == 0) c.set(x - 1, y, withAlpha(star, 90)), c.set(x + 1, y, withAlpha(star, 90));
    }
  } else {
    for (int i = 0; i < 5; ++i) {
      // Cloud centres stay between 6% and 40% of the height, above the hills.
      const double cx = rng.range(0, w), cy = rng.range(h * 0.06, h * 0.4), cw = rng.range(w * 0.1, w * 0.2);
      const Rgba cloud = withAlpha(mix(s.skyBottom, kWhite, 0.7), 200);
      c.fillEllipse(cx, cy, cw, cw * 0.3, cloud);
      c.fillEllipse(cx - cw * 0.45, cy + cw * 0.08, cw * 0.55, cw * 0.22, cloud);
      c.fillEllipse(cx + cw * 0.5, cy + cw * 0.1, cw * 0.5, cw * 0.2, cloud);
    }
  }
  // Far and near hills, then the ground where the pet stands.
  for (int x = 0; x < w; ++x) {
    const double far = horizon - h * 0.06 - std::sin(x * 0.045 + 1.3) * h * 0.035 - std::sin(x * 0.11) * h * 0.012;
    const double nearH = horizon - std::sin(x * 0.03 + 4.0) * h * 0.025 + h * 0.01;
    // Each column is filled right to the bottom, and the near hill and then the ground paint over
    // it, so the order of these layers decides what stays visible.
    for (int y = static_cast<int>(far); y < h; ++y) c.set(x, y, s.hillFar);
    for (int y = static_cast<int>(nearH); y < h; ++y) c.set(x, y, s.hillNear);
  }
  // Row 230 on the 344-row grid, just below the lowest point the near hill's edge can reach (about
  // 225), so no gap shows between them.
  const int groundY = static_cast<int>(horizon + h * 0.05);
  for (int y = groundY; y < h; ++y) {
    const double t = static_cast<double>(y - groundY) / (h - groundY);
    // t stays below 1, giving six flat bands of about 19 rows each; the darkest is 5/6 of the way
    // to the 0.6 shade.
    c.fillRect(0, y, w, 1, mix(s.ground, shade(s.ground, 0.6), std::floor(t * 6) / 6));
  }
  // Overwrites the first ground row with a lighter edge, so it has to follow the band loop.
  c.fillRect(0, groundY, w, 1, shade(s.hillNear, 1.15));
  // Tufts and little flowers on the ground.
  for (int i = 0; i < 40; ++i) {
    // The margins keep y between 233 and 340 on the 344-row grid, leaving room for the flower one
    // row above and the blades one row below.
    const int x = rng.below(w), y = groundY + 3 + rng.below(h - groundY - 6);
    const Rgba tuft = shade(s.ground, 1.3);
    c.set(x, y, tuft), c.set(x - 1, y + 1, tuft), c.set(x + 1, y + 1, tuft);
    if (rng.below(4) == 0) c.set(x, y - 1, s.night ? mix(s.skyBottom, kWhite, 0.4) : Rgba{255, 240, 200, 255});
  }
  return c;
}

}  // namespace

void addThemeJobs(JobList& jobs) {
  static const ButtonTheme kThemes[] = {
      {"colorButtons", "darkBlue", {60, 80, 190, 255}, {20, 30, 110, 255}},
      {"colorButtons", "green", {90, 210, 110, 255}, {30, 130, 60, 255}},
      {"colorButtons", "purple", {180, 110, 230, 255}, {100, 40, 150, 255}},
      {"colorButtons", "red", {250, 100, 100, 255}, {170, 30, 40, 255}},
      {"colorButtons", "yellow", {255, 226, 100, 255}, {220, 160, 20, 255}},
      {"buttons", "", {110, 190, 255, 255}, {40, 110, 220, 255}},
  };
  struct Named {
    Icon icon;
    const char* word;
  };
  static const Named kIcons[] = {{Icon::Stats, "Stats"},
                                 {Icon::Food, "Food"},
                                 {Icon::Clean, "Cleaning"},
                                 {Icon::Medical, "Medical"},
                                 {Icon::Battle, "Battle"}};
  // Six themes by five icons make thirty jobs, with paths such as
  // "colorButtons/greenFoodButton.png" and "buttons/statsButton.png".
  for (const ButtonTheme& t : kThemes)
    for (const Named& n : kIcons) {
      std::string file;
      const std::string prefix = t.prefix;
      if (prefix.empty()) {
        // The default set: "statsButton.png" ... and "cleanButton.png".
        std::string word = n.icon == Icon::Clean ? "clean" : n.word;
        word[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[0])));
        file = word + "Button.png";
      } else {
        // The red set names its cleaning picture "redCleanButton.png".
        const std::string word = (n.icon == Icon::Clean && prefix == "red") ? "Clean" : n.word;
        file = prefix + word + "Button.png";
      }
      const std::string path = std::string(t.folder) + "/" + file;
      // Points into the static array, so it is still valid when the job runs after this function
      // has returned.
      const ButtonTheme* theme = &t;
      const Icon kind = n.icon;
      jobs.push_back({path, [path, theme, kind](const AssetTree& tree) { tree.writePng(path, button(*theme, kind)); }});
    }
  for (const Scene& s : kScenes) {
    const Scene* scene = &s;
    const std::string name = s.name;
    jobs.push_back({"colorBackgrounds/" + name + ".png", [scene, name](const AssetTree& tree) {
                      const Canvas grid = sceneGrid(*scene, 234, 344);
                      // Four times 234 is exactly 936, but four times 344 is 1376, three rows more
                      // than the canvas has, so the last grid row does not fit whole.
                      Canvas full(936, 1373);
                      full.pasteScaled(grid, 0, 0, 4, 4);
                      tree.writePng("colorBackgrounds/" + name + ".png", full);
                      // Made from the finished large picture, at nearly the same proportions, so
                      // one job writes both files though it is listed under the first path only.
                      tree.writePng("colorBackrounds/" + name + ".png", shrunkTo(full, 170, 249));
                    }});
  }
}

}  // namespace assetgen
