#include "tools/assetgen/battle_art.h"

#include <cmath>
#include <functional>
#include <string>

#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/pixel_font.h"

namespace assetgen {
namespace {

const Rgba kDark{22, 24, 40, 255};

// A word in big blocks on a rounded plate (READY, COUNT).
Canvas wordPlate(int w, int h, const char* word, Rgba top, Rgba bottom) {
  Canvas c(w, h);
  fillRoundedRect(c, 0, 0, w, h, 60, kDark);
  Canvas face(w - 24, h - 24);
  face.verticalGradient(top, bottom);
  Canvas mask(w - 24, h - 24);
  fillRoundedRect(mask, 0, 0, w - 24, h - 24, 50, Rgba{255, 255, 255, 255});
  for (int y = 0; y < face.height(); ++y)
    for (int x = 0; x < face.width(); ++x)
      if (mask.get(x, y).a) c.set(x + 12, y + 12, face.get(x, y));
  drawPixelTextCentred(c, word, w / 2, h / 2, 20, Rgba{255, 255, 255, 255}, kDark);
  return c;
}

// The health bar's frame, drawn lengthways: "HP" at the left end and a dark
// trough from x 112 to 452, where the fill lies (over the frame) when the
// bar is turned and shown at half size.
Canvas healthBar() {
  constexpr int kW = 480, kH = 92;
  Canvas c(kW, kH);
  fillRoundedRect(c, 0, 0, kW, kH, 22, kDark);
  fillRoundedRect(c, 5, 5, kW - 10, kH - 10, 18, Rgba{200, 205, 220, 255});
  fillRoundedRect(c, 10, 10, kW - 20, kH - 20, 14, Rgba{120, 126, 150, 255});
  fillRoundedRect(c, 106, 22, 352, 48, 10, kDark);
  c.fillRect(112, 28, 340, 36, Rgba{50, 54, 70, 255});
  drawPixelTextCentred(c, "HP", 56, kH / 2, 7, Rgba{255, 226, 100, 255}, kDark);
  return c;
}

// A glowing ball: white core, coloured rim, soft edge.
Canvas glowBall(int size, Rgba core, Rgba rim) {
  Canvas c(size, size);
  const double r = size / 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const double d = std::hypot(x + 0.5 - r, y + 0.5 - r) / r;
      if (d > 1) continue;
      const Rgba col = d < 0.35 ? core : mix(core, rim, (d - 0.35) / 0.65);
      const double a = d < 0.8 ? 1 : (1 - d) / 0.2;
      c.set(x, y, withAlpha(col, static_cast<std::uint8_t>(255 * a)));
    }
  return c;
}

// The ordinary shot: a fireball flying left, with a tapering tail (turned
// 90 degrees it flies up at the foe; mirrored, down at the pet).
Canvas zindleAttack() {
  constexpr int kW = 150, kH = 112;
  Canvas c(kW, kH);
  for (int i = 0; i < 6; ++i) {
    const double t = i / 5.0;
    const double cx = kW - 24 - t * 70, ry = 12 + t * 26;
    c.fillEllipse(cx, kH / 2.0, 14 + t * 20, ry, withAlpha(mix(Rgba{255, 120, 40, 255}, Rgba{255, 200, 60, 255}, t),
                                                        static_cast<std::uint8_t>(120 + 120 * t)));
  }
  c.blendOver(glowBall(80, Rgba{255, 255, 230, 255}, Rgba{255, 150, 30, 255}), 4, kH / 2 - 40);
  return c;
}

Canvas youLose() {
  constexpr int kW = 802, kH = 102;
  Canvas c(kW, kH);
  fillRoundedRect(c, 0, 0, kW, kH, 24, Rgba{20, 0, 0, 230});
  fillRoundedRect(c, 6, 6, kW - 12, kH - 12, 20, Rgba{150, 20, 30, 255});
  drawPixelTextCentred(c, "YOU LOSE", kW / 2, kH / 2, 11, Rgba{255, 255, 255, 255}, Rgba{60, 0, 0, 255});
  return c;
}

}  // namespace

void addBattleJobs(JobList& jobs) {
  addPictureJob(jobs, "MISCimages/ready.png", 757, 423,
      [] { return wordPlate(757, 423, "READY", Rgba{90, 200, 120, 255}, Rgba{30, 120, 60, 255}); });
  addPictureJob(jobs, "MISCimages/count.png", 757, 423,
      [] { return wordPlate(757, 423, "COUNT", Rgba{255, 190, 70, 255}, Rgba{220, 90, 30, 255}); });
  addPictureJob(jobs, "MISCimages/healthBar.png", 480, 92, healthBar);
  addPictureJob(jobs, "MISCimages/energyBall.png", 144, 144,
      [] { return glowBall(144, Rgba{240, 250, 255, 255}, Rgba{80, 140, 255, 255}); });
  addPictureJob(jobs, "MISCimages/zindleAttack.png", 150, 112, zindleAttack);
  addPictureJob(jobs, "MISCimages/youLose.png", 802, 102, youLose);
}

}  // namespace assetgen
