// Draws one pose of one creature on the small pixel grid: parts back to
// front, each with a dark sticker outline, shaded with light from the top left.
// Creatures face left; "dir" is -1 towards the face.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/assetgen/creature.h"
#include "tools/assetgen/rng.h"

namespace assetgen {
namespace {

constexpr double kPi = 3.14159265358979323846;
using Points = std::vector<std::pair<double, double>>;

const Rgba kWhite{255, 255, 255, 255};
const Rgba kInk{24, 20, 32, 255};
const Rgba kMouth{90, 24, 40, 255};
const Rgba kTongue{236, 110, 130, 255};

// An axis-aligned ellipse in pixel coordinates. The inset shortens both radii by that many pixels,
// so painting over a body can stop short of its rim: pattern() uses 1.5 and belly() 1.2. When the
// inset uses up a radius the answer is false, which also keeps the division below away from zero.
struct Ellipse {
  double cx, cy, rx, ry;
  bool contains(double x, double y, double inset = 0) const {
    const double ax = rx - inset, ay = ry - inset;
    if (ax <= 0 || ay <= 0) return false;
    const double dx = (x - cx) / ax, dy = (y - cy) / ay;
    return dx * dx + dy * dy <= 1.0;
  }
};

// One object draws one pose once. Nothing has depth here: whatever is painted later covers what is
// there, so the order of calls in each plan method is the layering, with far parts first and near
// parts last. While drawing, the face and head methods also record where the face, mouth and top
// of the head landed. tiltAll() turns those points together with the picture, and effects() reads
// them at the very end.
class Art {
 public:
  // The anatomy and the pose are held by reference, so both must outlive this object. S copies the
  // anatomy's size.
  Art(const Anatomy& a, const Pose& p) : a_(a), p_(p), c_(kArtWidth, kArtHeight), S(a.size) {}

  Canvas draw();

 private:
  // --- primitives: every part gets a one-pixel outline of its own ---
  void shadedEllipse(double cx, double cy, double rx, double ry, Rgba base, bool outline = true) {
    // The outline is the same ellipse one pixel larger, painted underneath; the shaded fill then
    // leaves a ring of it showing. The ring covers whatever was drawn before, which is what
    // separates a part from the one behind it.
    if (outline) c_.fillEllipse(cx, cy, rx + 1, ry + 1, ol());
    const Rgba light = shade(base, 1.22), dark = shade(base, 0.76);
    const int y0 = static_cast<int>(std::floor(cy - ry)), y1 = static_cast<int>(std::ceil(cy + ry));
    const int x0 = static_cast<int>(std::floor(cx - rx)), x1 = static_cast<int>(std::ceil(cx + rx));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // The offset from the centre is scaled so that the rim lies at distance 1 in every
        // direction. The half pixel samples the pixel's middle. The light and dark zones below are
        // given in this scale and so keep their shape at any size.
        const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - cy) / ry;
        const double d = nx * nx + ny * ny;
        if (d > 1) continue;
        Rgba col = base;
        // The highlight is a disc of radius 0.4 (0.16 is its square) centred up and left of the
        // middle. The dark zone is a crescent at the lower right: the bottom point (0, 1) gives
        // 0.85 and is dark, the right-hand point (1, 0) gives 0.45 and is not.
        const double hx = nx + 0.38, hy = ny + 0.42;
        // Ellipses with a horizontal radius of 2.5 or less get no highlight.
        if (hx * hx + hy * hy < 0.16 && rx > 2.5)
          col = light;
        else if (nx * 0.45 + ny * 0.85 > 0.58)
          col = dark;
        c_.set(x, y, col);
      }
  }
  void flatEllipse(double cx, double cy, double rx, double ry, Rgba col, bool outline = true) {
    if (outline) c_.fillEllipse(cx, cy, rx + 1, ry + 1, ol());
    c_.fillEllipse(cx, cy, rx, ry, col);
  }
  void limb(double x0, double y0, double x1, double y1, double thick, Rgba col, bool outline = true) {
    // Two more in thickness means one pixel of outline on each side. Where limbs are chained, the
    // outline of the second one also crosses the end of the first, so joints that should look
    // seamless pass false for the outline.
    if (outline) c_.drawLine(x0, y0, x1, y1, thick + 2, ol());
    c_.drawLine(x0, y0, x1, y1, thick, col);
  }
  void poly(const Points& pts, Rgba col, bool outline = true) {
    if (outline) {
      // The outline is the polygon painted four times, shifted one pixel left, right, up and down,
      // with the real fill on top. Unlike growing the shape from its centre, this gives an even
      // border around concave shapes such as the bat wing and the flame.
      for (const auto& [ox, oy] : {std::pair{-1.0, 0.0}, {1.0, 0.0}, {0.0, -1.0}, {0.0, 1.0}}) {
        Points moved = pts;
        for (auto& q : moved) q.first += ox, q.second += oy;
        c_.fillPolygon(moved, ol());
      }
    }
    c_.fillPolygon(pts, col);
  }
  void px(double x, double y, Rgba col) {
    // Rounding uses floor and not a plain cast, because a cast rounds towards zero and would pull
    // coordinates just left of or above the grid onto its first column or row. Pixels off the grid
    // are dropped by set().
    c_.set(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), col);
  }
  void box(double x, double y, int w, int h, Rgba col) {
    c_.fillRect(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)), w, h, col);
  }

  Rgba ol() const { return a_.pal.outline; }
  // Parts on the side away from the viewer are darkened to 72 percent, which is the main cue
  // telling the two legs, wings or ears of a pair apart.
  Rgba far(Rgba c) const { return shade(c, 0.72); }
  double ground() const { return kGroundY; }
  // How far the creature is off the ground, in pixels. Since y grows downwards it is subtracted
  // from ground(), and each part that rests on the ground must subtract it too, or feet and body
  // come apart in a jump. A hovering creature of size 20 floats 4.4 pixels up.
  double lift() const { return p_.jump + (a_.hover ? 0.22 * S : 0); }
  double dir() const { return -1; }
  // The sign that head parts multiply their sideways offsets by: -1 faces left, 1 when the head is
  // turned back. Body parts do not use it, so a look away turns the head alone.
  double headDir() const { return p_.lookAway ? 1 : -1; }
  // Legs that step in opposition pass phases half a turn (kPi) apart. With an amplitude of 0 both
  // this and walkLift() are 0, so a standing pose may leave any value in stride.
  double walkSwing(double phase) const { return std::sin(p_.stride + phase) * p_.strideAmp; }
  // The cosine is cut off at 0, so a foot is raised during one half of the cycle and stays on the
  // ground during the other. At stride 0 the leg with phase 0 is fully raised and the one with
  // phase kPi is down.
  double walkLift(double phase) const { return std::max(0.0, std::cos(p_.stride + phase)) * p_.strideAmp; }

  // --- parts ---
  void leg(double hipX, double hipY, double phase, double len, double thick, Rgba col, bool toes = false);
  void tail(double x, double y, double len, Rgba col);
  void wings(double x, double y, bool farSide);
  void backCrest(const Ellipse& body);
  void head(double hx, double hy, double hr);
  void headTop(double hx, double hy, double hr, bool behind);
  void face(double hx, double hy, double hr, bool merged);
  void eye(double x, double y, int e, bool nearEye);
  void mouth(double x, double y, double scale);
  void pattern(const Ellipse& body);
  void belly(const Ellipse& body);
  void antennae(double x, double y, double len);
  void arm(double sx, double sy, double len, Rgba col);

  void drawBlob();
  void drawBiped();
  void drawDino();
  void drawQuadruped();
  void drawBird();
  void drawBug();
  void drawLarva();
  void drawShell();
  void drawSeal();
  void drawFront();
  void effects();
  void tiltAll();

  const Anatomy& a_;
  const Pose& p_;
  Canvas c_;
  // The unit of the drawing: nearly every length is a fraction of it, so a larger anatomy scales
  // as a whole. Plain numbers added to it are pixels that stay the same at any size, and the max()
  // calls keep thin parts from vanishing on small creatures.
  const double S;
  // Where the face and the top of the head ended up, for the effects.
  double faceX_ = kCentreX, faceY_ = 60, headTopY_ = 40, mouthX_ = kCentreX, mouthY_ = 60;
};

// ---------------------------------------------------------------- parts

void Art::leg(double hipX, double hipY, double phase, double len, double thick, Rgba col, bool toes) {
  // Lying down counts as fully folded legs, whatever squat says. The plan methods that lower the
  // hips make the same choice, and the two must agree for hip and foot to stay together.
  const double squat = p_.lying ? 1.0 : p_.squat;
  const double footX = hipX + walkSwing(phase) * 0.3 * S + (p_.lying ? -0.25 * S : 0);
  // The smaller y is the higher point, so the foot sits at the ground line or at the end of the
  // leg, whichever is higher. It never sinks below the ground, and a leg too short to reach hangs
  // free. A full squat leaves 45 percent of the length: 6.8 pixels become about 3.1.
  const double footY = std::min(ground() - lift() - walkLift(phase) * 0.08 * S, hipY + len * (1 - 0.55 * squat));
  limb(hipX, hipY, footX, footY - thick * 0.3, thick, col);
  // Clawed feet are two thin strokes, a longer one forwards and a shorter one backwards. Other
  // feet are a flat ellipse pushed slightly forwards.
  if (toes) {
    limb(footX, footY, footX - 0.12 * S, footY + 0.02 * S, std::max(1.0, thick * 0.35), col);
    limb(footX, footY, footX + 0.06 * S, footY + 0.02 * S, std::max(1.0, thick * 0.35), col);
  } else {
    shadedEllipse(footX - 0.04 * S, footY - thick * 0.25, thick * 0.75, thick * 0.42, col);
  }
}

void Art::tail(double x, double y, double len, Rgba col) {
  // len is the plan's own proportion and tailLen the creature's. The nub uses neither, and the
  // bushy tail uses only tailLen, so changing the len a plan passes has no effect on those two.
  const double L = len * a_.tailLen * S;
  // The wag is subtracted from y, so a positive value raises the tip. The root does not move and
  // stays attached to the body.
  const double wag = p_.tailWag * 0.12 * S;
  switch (a_.tail) {
    case Tail::None:
      return;
    case Tail::Nub:
      shadedEllipse(x + 0.05 * S, y, 0.12 * S, 0.1 * S, col);
      return;
    case Tail::Taper: {
      const double tx = x + L * 0.9, ty = y + 0.12 * S - wag;
      poly({{x - 0.05 * S, y - 0.13 * S}, {tx, ty}, {tx + 0.02 * S, ty + 0.04 * S}, {x - 0.05 * S, y + 0.13 * S}}, col);
      // The flame takes precedence over the spike that tails carry from stage 4 on. It is placed
      // relative to the tip and therefore follows the wag.
      if (a_.flameTip) {
        flatEllipse(tx + 0.02 * S, ty - 0.08 * S, 0.09 * S, 0.13 * S, a_.pal.accent);
        c_.fillEllipse(tx + 0.02 * S, ty - 0.05 * S, 0.04 * S, 0.07 * S, shade(a_.pal.accent, 1.4));
      } else if (a_.stage >= 4) {
        poly({{tx - 0.05 * S, ty - 0.02 * S}, {tx + 0.12 * S, ty - 0.12 * S}, {tx + 0.05 * S, ty + 0.05 * S}},
             a_.pal.accent);
      }
      return;
    }
    case Tail::Bushy: {
      // A plume rising from the rump, its tip pale (or aflame).
      const double tx = x + 0.2 * S * a_.tailLen, ty = y - 0.18 * S - wag;
      limb(x - 0.04 * S, y, tx, ty, 0.16 * S, col);
      shadedEllipse(tx + 0.12 * S * a_.tailLen, ty - 0.06 * S, 0.24 * S * a_.tailLen, 0.14 * S, col);
      const Rgba tip = a_.flameTip ? a_.pal.accent : a_.pal.belly;
      // Drawn without an outline so that the tip reads as the end of the plume and not as a
      // separate ball.
      flatEllipse(tx + 0.3 * S * a_.tailLen, ty - 0.1 * S, 0.09 * S, 0.08 * S, tip, false);
      return;
    }
    case Tail::Thin: {
      const double mx = x + L * 0.35, my = y - 0.1 * S;
      const double tx = x + L * 0.55, ty = y - 0.35 * S - wag;
      limb(x, y, mx, my, std::max(1.5, 0.06 * S), col);
      limb(mx, my, tx, ty, std::max(1.5, 0.06 * S), col);
      flatEllipse(tx, ty, 0.06 * S, 0.07 * S, a_.pal.accent);
      return;
    }
    case Tail::Feather: {
      const Rgba f = a_.pal.accent;
      for (int i = 0; i < 3; ++i) {
        // Three feathers fan out at -0.35, -0.05 and 0.25 radians, negative being upwards, and the
        // wag turns the whole fan by up to 0.1. The middle one has the full colour and its
        // neighbours 80 percent of it, so they can be told apart where they overlap.
        const double ang = (-0.35 + 0.3 * i) + p_.tailWag * 0.1;
        const double ex = x + std::cos(ang) * L * 0.6, ey = y + std::sin(ang) * L * 0.45 - 0.05 * S;
        poly({{x, y - 0.06 * S}, {ex, ey - 0.06 * S}, {ex + 0.06 * S, ey + 0.03 * S}, {x, y + 0.06 * S}},
             i == 1 ? f : shade(f, 0.8));
      }
      if (a_.crest == Crest::Flame)
        flatEllipse(x + L * 0.6, y - 0.1 * S, 0.08 * S, 0.12 * S, shade(a_.pal.accent, 1.3));
      return;
    }
    case Tail::Fin: {
      const double tx = x + L * 0.4;
      limb(x, y, tx, y + 0.02 * S - wag * 0.5, 0.14 * S, col);
      poly({{tx - 0.04 * S, y}, {tx + 0.2 * S, y - 0.18 * S - wag}, {tx + 0.1 * S, y}, {tx + 0.2 * S, y + 0.14 * S}},
           a_.pal.accent);
      return;
    }
    case Tail::Stinger: {
      const double tx = x + L * 0.6, ty = y + 0.1 * S - wag;
      limb(x, y, tx, ty, std::max(1.5, 0.07 * S), col);
      poly({{tx - 0.04 * S, ty - 0.08 * S}, {tx + 0.16 * S, ty}, {tx - 0.04 * S, ty + 0.08 * S}}, a_.pal.accent2);
      return;
    }
  }
}

void Art::wings(double x, double y, bool farSide) {
  if (a_.wings == Wings::None) return;
  const double W = (a_.wings == Wings::Bat ? 0.7 : 0.55) * S * a_.wingSize;
  const double flap = p_.wingsUp;
  // The far wing is the same shape moved back and up a little, so that it shows from behind the
  // near one.
  const double ox = farSide ? 0.12 * S : 0, oy = farSide ? -0.06 * S : 0;
  const double bx = x + ox, by = y + oy;
  // The flap moves only the wing tip; the root stays put. At 1 the tip is a full W above the root
  // and 0.6 W behind it, at 0 it is 0.55 W above, and at -1 it is 0.1 W above and 0.9 W behind.
  // The tip thus swings along a rough arc.
  const double tipY = by - W * (0.55 + 0.45 * flap), tipX = bx + W * (0.75 - 0.15 * flap);
  switch (a_.wings) {
    case Wings::Bat: {
      const Rgba mem = farSide ? far(a_.pal.accent2) : a_.pal.accent2;
      const Rgba bone = farSide ? far(a_.pal.body) : a_.pal.body;
      poly({{bx, by},
            {tipX, tipY},
            {tipX + W * 0.15, tipY + W * 0.55},
            {bx + W * 0.55, by + W * 0.15},
            {bx + W * 0.3, by + W * 0.35},
            {bx - W * 0.05, by + W * 0.2}},
           mem);
      limb(bx, by, tipX, tipY, std::max(1.5, 0.05 * S), bone);
      // The finger bones lie on the membrane already painted, so they are one pixel thin and have
      // no outline, which would hide most of it.
      limb(tipX, tipY, tipX + W * 0.15, tipY + W * 0.55, 1, bone, false);
      limb(tipX, tipY, bx + W * 0.55, by + W * 0.15, 1, bone, false);
      break;
    }
    case Wings::Feather: {
      const Rgba f = farSide ? far(a_.pal.belly) : a_.pal.belly;
      const Rgba tip = farSide ? far(a_.pal.accent) : a_.pal.accent;
      poly({{bx - W * 0.1, by + W * 0.15},
            {bx + W * 0.1, by - W * 0.2},
            {tipX, tipY},
            {tipX + W * 0.12, tipY + W * 0.2},
            {bx + W * 0.75, by + W * 0.05},
            {bx + W * 0.45, by + W * 0.3}},
           f);
      for (int i = 0; i < 3; ++i) {
        // The coloured feather ends start at 45, 67 and 89 percent of the way from the root to the
        // tip. Because they are computed from the tip, they follow the flap.
        const double t = 0.45 + 0.22 * i;
        const double fx = bx + (tipX - bx) * t + W * 0.08, fy = by + (tipY - by) * t + W * 0.1;
        limb(fx, fy, fx + W * 0.18, fy + W * 0.22, std::max(1.0, 0.04 * S), tip, false);
      }
      break;
    }
    case Wings::Insect: {
      Rgba m = a_.pal.glow;
      // Insect wings are the one kind with an alpha below 255, and the far pair is thinner still
      // at 120 against 170. The darker ellipse goes first and is slightly larger, so it remains as
      // an edge.
      m.a = farSide ? 120 : 170;
      c_.fillEllipse(bx + W * 0.35, by - W * (0.35 + 0.3 * flap), W * 0.45, W * 0.22, withAlpha(ol(), 200));
      c_.fillEllipse(bx + W * 0.35, by - W * (0.35 + 0.3 * flap), W * 0.42, W * 0.19, m);
      c_.fillEllipse(bx + W * 0.5, by - W * (0.1 + 0.2 * flap), W * 0.32, W * 0.14, m);
      break;
    }
    case Wings::None:
      break;
  }
}

void Art::backCrest(const Ellipse& b) {
  if (a_.crest != Crest::Spikes) return;
  // Older creatures have more and longer spikes. The count is held between 2 and 6, while the
  // height keeps growing with the stage: at size 20 it is 2.3 pixels in stage 1 and 3.2 in stage
  // 4.
  const int n = std::clamp(a_.stage, 2, 6);
  const double h = 0.1 * S + 0.015 * S * a_.stage;
  for (int i = 0; i < n; ++i) {
    // Along the top of the body from the neck towards the tail.
    const double ang = kPi * (1.25 + 0.5 * (i + 0.5) / n);
    // The angles run from 225 to 315 degrees, which is the upper side because y points down; 270
    // is the very top. Two spikes stand at 247.5 and 292.5 degrees. The factor 0.95 puts their
    // feet just inside the rim.
    const double x = b.cx + std::cos(ang) * b.rx * 0.95, y = b.cy + std::sin(ang) * b.ry * 0.95;
    const double nx = std::cos(ang), ny = std::sin(ang);
    // The cosine and sine double as the direction pointing outwards, and swapping them with one
    // sign changed gives the direction along the rim. The two base corners lie along the rim and
    // are sunk one pixel inwards, so no gap opens between spike and body.
    poly({{x - ny * 0.07 * S - nx, y + nx * 0.07 * S - ny},
          {x + nx * h, y + ny * h},
          {x + ny * 0.07 * S - nx, y - nx * 0.07 * S - ny}},
         a_.pal.accent);
  }
}

void Art::headTop(double hx, double hy, double hr, bool behind) {
  // The method runs twice per head, around the drawing of the skull: with behind set it paints the
  // mane and the far ear and horn, which the skull then partly covers, and without it the near
  // ear, near horn and the other crests on top.
  const double d = headDir();
  const Rgba body = a_.pal.body;
  // Ears and horns of the far side first, behind the head.
  auto ear = [&](double side, bool farEar) {
    const Rgba col = farEar ? far(body) : body;
    // side gives both the distance from the middle and the slant. For a head facing left the far
    // ear is called with 1 and stands 0.45 of the radius behind the middle; the near ear is called
    // with -0.2 and stands 0.09 in front of it.
    const double ex = hx + side * hr * 0.45, ey = hy - hr * 0.7;
    switch (a_.ears) {
      case Ears::Pointed:
        poly({{ex - 0.1 * S, ey + 0.06 * S}, {ex + side * 0.04 * S, ey - 0.26 * S}, {ex + 0.1 * S, ey + 0.04 * S}},
             col);
        if (!farEar)
          poly({{ex - 0.04 * S, ey + 0.02 * S}, {ex + side * 0.03 * S, ey - 0.16 * S}, {ex + 0.04 * S, ey + 0.02 * S}},
               a_.pal.belly, false);
        break;
      case Ears::Round:
        shadedEllipse(ex, ey, 0.1 * S, 0.1 * S, col);
        break;
      case Ears::Long:
        shadedEllipse(ex + side * 0.05 * S, ey - 0.12 * S, 0.07 * S, 0.2 * S, col);
        break;
      case Ears::Fin:
        poly({{ex, ey + 0.1 * S}, {ex + 0.22 * S, ey - 0.05 * S}, {ex + 0.12 * S, ey + 0.18 * S}},
             farEar ? far(a_.pal.accent) : a_.pal.accent);
        break;
      case Ears::None:
        break;
    }
  };
  auto horn = [&](double side, bool farHorn) {
    const Rgba col = farHorn ? far(a_.pal.accent) : a_.pal.accent;
    const double bx = hx + side * hr * 0.3, by = hy - hr * 0.8;
    // Horns grow with the stage, from 0.2 S in stage 1 to 0.32 S in stage 4.
    const double L = (0.16 + 0.04 * a_.stage) * S;
    switch (a_.horns) {
      case Horns::Nubs:
        flatEllipse(bx, by, 0.06 * S, 0.07 * S, col);
        break;
      case Horns::Spike:
        poly({{bx - 0.06 * S, by + 0.04 * S}, {bx + 0.12 * S, by - L}, {bx + 0.07 * S, by + 0.04 * S}}, col);
        break;
      case Horns::Curved:
        poly({{bx - 0.07 * S, by + 0.05 * S},
              {bx + 0.1 * S, by - L * 0.7},
              {bx + 0.3 * S, by - L * 0.85},
              {bx + 0.14 * S, by - L * 0.45},
              {bx + 0.08 * S, by + 0.05 * S}},
             col);
        break;
      case Horns::Antler:
        limb(bx, by, bx + 0.08 * S, by - L, std::max(1.5, 0.05 * S), col);
        limb(bx + 0.05 * S, by - L * 0.55, bx + 0.22 * S, by - L * 0.8, std::max(1.0, 0.04 * S), col);
        limb(bx + 0.07 * S, by - L * 0.85, bx - 0.08 * S, by - L * 1.1, std::max(1.0, 0.04 * S), col);
        break;
      case Horns::Unicorn:
        // There is a single horn in the middle of the forehead, so the far call draws nothing. It
        // is placed by the facing direction and ignores side.
        if (farHorn) break;
        poly({{hx + d * hr * 0.35 - 0.05 * S, hy - hr * 0.75},
              {hx + d * hr * 1.0, hy - hr * 0.8 - L * 1.1},
              {hx + d * hr * 0.35 + 0.06 * S, hy - hr * 0.65}},
             col);
        break;
      // The beetle horn is not drawn here; drawBug() and drawFront() each draw their own form of
      // it.
      case Horns::Beetle:
      case Horns::None:
        break;
    }
  };
  if (behind) {
    if (a_.crest == Crest::Mane) {
      // A ring of leaves or fur around the head.
      const int n = 9 + a_.stage;
      for (int i = 0; i < n; ++i) {
        const double ang = 2 * kPi * i / n;
        // The ring is centred a little behind the head, so more of it shows at the neck than at
        // the face. It belongs to the pass before the skull, which hides its inner half.
        const double mx = hx + 0.15 * S + std::cos(ang) * hr * 1.05, my = hy + std::sin(ang) * hr * 1.0;
        flatEllipse(mx, my, 0.13 * S + 0.01 * S * a_.stage, 0.11 * S, i % 2 ? a_.pal.accent : a_.pal.accent2);
      }
    }
    ear(-d, true);
    horn(-d, true);
    return;
  }
  // The near parts use only a fifth of the sideways step, which puts them close to the middle of
  // the head as the three-quarter view needs.
  ear(d * 0.2, false);
  horn(d * 0.2, false);
  if (a_.crest == Crest::Leaves) {
    const double lx = hx + 0.05 * S, ly = hy - hr * 0.9;
    // The second accent colour serves for the leaves only if it has more green than red. With
    // (200, 80, 40) it does not, and a fixed green is used instead.
    const Rgba leaf = a_.pal.accent2.g > a_.pal.accent2.r ? a_.pal.accent2 : hsv(110, 0.7, 0.75);
    poly({{lx, ly}, {lx - 0.28 * S, ly - 0.18 * S}, {lx - 0.06 * S, ly - 0.05 * S}}, leaf);
    poly({{lx, ly}, {lx + 0.24 * S, ly - 0.24 * S}, {lx + 0.08 * S, ly - 0.02 * S}}, shade(leaf, 1.15));
    limb(lx, ly + 0.02 * S, lx, ly - 0.1 * S, std::max(1.0, 0.04 * S), shade(leaf, 0.8), false);
    if (a_.stage >= 3) flatEllipse(lx, ly - 0.12 * S, 0.07 * S, 0.07 * S, a_.pal.accent);
  } else if (a_.crest == Crest::Feathers) {
    for (int i = 0; i < 3; ++i) {
      const double fx = hx - d * 0.05 * S + i * 0.07 * S, fy = hy - hr * 0.85;
      // Each feather starts further right and is longer than the last, at 0.22, 0.26 and 0.3 S, so
      // the later ones are not hidden by the earlier.
      poly({{fx - 0.04 * S, fy},
            {fx + 0.1 * S + i * 0.04 * S, fy - (0.22 + 0.04 * i) * S},
            {fx + 0.05 * S, fy + 0.02 * S}},
           i == 1 ? a_.pal.accent : shade(a_.pal.accent, 0.82));
    }
  } else if (a_.crest == Crest::Flame) {
    const double fx = hx + 0.04 * S, fy = hy - hr * 0.8;
    poly({{fx - 0.12 * S, fy + 0.04 * S},
          {fx - 0.08 * S, fy - 0.22 * S},
          {fx, fy - 0.1 * S},
          {fx + 0.08 * S, fy - 0.32 * S},
          {fx + 0.14 * S, fy + 0.04 * S}},
         a_.pal.accent);
    c_.fillEllipse(fx, fy - 0.04 * S, 0.05 * S, 0.07 * S, shade(a_.pal.accent, 1.45));
  }
}

void Art::head(double hx, double hy, double hr) {
  // The far ear, horn and mane must come before the skull and the near ones after it. The face
  // goes last, because a snout or ear painted later would cover the eyes or mouth.
  headTop(hx, hy, hr, true);
  const double d = headDir();
  shadedEllipse(hx, hy, hr, hr * 0.92, a_.pal.body);
  if (a_.snout == Snout::Long) {
    const double sx = hx + d * hr * 0.85, sy = hy + hr * 0.3;
    shadedEllipse(sx, sy, hr * 0.55, hr * 0.38, a_.pal.body);
    c_.fillEllipse(sx + d * hr * 0.1, sy + hr * 0.12, hr * 0.4, hr * 0.2, a_.pal.belly);
    px(sx + d * hr * 0.45, sy - hr * 0.15, ol());
  } else if (a_.snout == Snout::Beak) {
    const double bx = hx + d * hr * 0.75, by = hy + hr * 0.05;
    poly({{bx, by - hr * 0.3},
          {bx + d * hr * 0.75, by + hr * 0.1},
          {bx + d * hr * 0.2, by + hr * 0.4},
          {bx, by + hr * 0.3}},
         a_.pal.accent);
  }
  headTop(hx, hy, hr, false);
  if (a_.halo) {
    // The halo is three flat ellipses: edge, gold, and a middle in the outline colour. That middle
    // is painted and not cut out, so nothing behind the ring shows through it.
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.75, hr * 0.22, withAlpha(ol(), 255));
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.7, hr * 0.17, hsv(50, 0.8, 1.0));
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.42, hr * 0.07, ol());
  }
  face(hx, hy, hr, false);
  // The top of the head is recorded for the effects. The halo's upper edge lies at 1.45 + 0.22 =
  // 1.67 radii above the centre, so 1.7 places the symbols clear of it.
  headTopY_ = hy - hr * (a_.halo ? 1.7 : 1.2);
}

void Art::eye(double x, double y, int e, bool nearEye) {
  const double d = headDir();
  // The position is the upper left corner of an eye e pixels wide, not its centre; callers
  // subtract e / 2 beforehand. It is rounded once here, so that all the pixels of an eye move
  // together.
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  const Rgba dark = kInk;
  auto P = [&](int dx, int dy, Rgba col) { c_.set(ix + dx, iy + dy, col); };
  switch (p_.eyes) {
    case Eyes::Open:
    case Eyes::Angry: {
      c_.fillRect(ix, iy, e, e + 1, kWhite);
      // The iris is one pixel narrower than the white and sits against the side the creature looks
      // to. For e = 3 facing left, the white is 3 by 4, the iris 2 by 3 at its left edge, the
      // pupil a column 2 high in the outer iris column, and the glint at the upper right of the
      // iris. Eyes of width 2 have no room for a pupil and skip it.
      const int pw = std::max(1, e - 1);
      const int pxs = d < 0 ? 0 : e - pw;
      c_.fillRect(ix + pxs, iy + 1, pw, e, a_.pal.eye);
      if (e >= 3) c_.fillRect(ix + pxs + (d < 0 ? 0 : pw - 1), iy + 2, 1, e - 1, dark);
      P(pxs + (d < 0 ? pw - 1 : 0), 1, kWhite);
      if (p_.eyes == Eyes::Angry) {
        // A brow sloping down towards the snout.
        for (int i = 0; i <= e; ++i) {
          const int bx = d < 0 ? i : e - i;
          P(bx, -1 - (e - i) / 2 + (nearEye ? 0 : 0), dark);
        }
      }
      break;
    }
    case Eyes::Happy:
      // An arch: the two end pixels lie one row lower than the rest. The closed eye below is the
      // reverse, with its ends raised, at the bottom of the eye's box.
      for (int i = 0; i < e + 1; ++i) P(i, (i == 0 || i == e) ? 1 : 0, dark);
      break;
    case Eyes::Closed:
      for (int i = 0; i < e + 1; ++i) P(i, (i == 0 || i == e) ? e - 1 : e, dark);
      break;
    case Eyes::Blink:
      c_.fillRect(ix, iy + e / 2 + 1, e, e / 2 + 1, kWhite);
      for (int i = 0; i < e + 1; ++i) P(i, e / 2 + 1, dark);
      break;
    case Eyes::Cross:
      for (int i = 0; i <= e; ++i) P(i, i, dark), P(e - i, i, dark);
      break;
    case Eyes::Strain: {
      // The two eyes get opposite chevrons, and the pair swaps when the head turns. For e = 3 the
      // pixels stand in columns 0, 1, 1, 0 from top to bottom, or 1, 0, 0, 1 when mirrored.
      const bool pointRight = nearEye == (d < 0);
      for (int i = 0; i <= e; ++i) {
        const int off = i <= e / 2 ? i : e - i;
        P(pointRight ? off : e / 2 - off, i, dark);
      }
      break;
    }
    case Eyes::Wide:
      c_.fillRect(ix - 1, iy - 1, e + 2, e + 2, kWhite);
      c_.fillRect(ix + e / 2 - (d < 0 ? 1 : 0), iy + e / 2 - 1, std::max(1, e / 2), std::max(1, e / 2), dark);
      break;
  }
}

void Art::mouth(double x, double y, double scale) {
  // The width follows the eye size that callers pass as scale: 3 gives lround(4.2) = 4 and 5 gives
  // 7. Most shapes cover w + 1 columns. The lower limit of 2 keeps a middle pixel between the two
  // corners, without which a smile and a frown could not be told apart.
  const int w = std::max(2, static_cast<int>(std::lround(scale * 1.4)));
  const int ix = static_cast<int>(std::floor(x - w / 2.0)), iy = static_cast<int>(std::floor(y));
  switch (p_.mouth) {
    case Mouth::Smile:
      for (int i = 0; i < w + 1; ++i) c_.set(ix + i, iy + ((i == 0 || i == w) ? 0 : 1), kInk);
      break;
    case Mouth::Closed:
      c_.fillRect(ix + 1, iy + 1, std::max(1, w - 1), 1, kInk);
      break;
    case Mouth::Frown:
      for (int i = 0; i < w + 1; ++i) c_.set(ix + i, iy + ((i == 0 || i == w) ? 1 : 0), kInk);
      break;
    case Mouth::Small:
      c_.fillRect(ix + w / 2, iy, 2, 2, kMouth);
      break;
    case Mouth::Open:
    case Mouth::Chew: {
      const int h = p_.mouth == Mouth::Open ? std::max(2, w / 2 + 1) : 2;
      // The red area starts in the same row as the dark box but is one row shorter and two columns
      // narrower, so the dark shows as lips at the sides and below while the top stays open. The
      // tongue then takes the lowest red row.
      c_.fillRect(ix, iy, w + 1, h + 1, kInk);
      c_.fillRect(ix + 1, iy, w - 1, h, kMouth);
      c_.fillRect(ix + 1, iy + h - 1, w - 1, 1, kTongue);
      break;
    }
    case Mouth::Wide:
    case Mouth::Teeth: {
      // Here the dark box frames the red on all four sides. For w = 4 it is 7 by 5 around a red
      // area of 5 by 3.
      const int ww = w + 2, h = std::max(3, w);
      c_.fillRect(ix - 1, iy - 1, ww + 1, h + 1, kInk);
      c_.fillRect(ix, iy, ww - 1, h - 1, kMouth);
      c_.fillRect(ix, iy + h - 2, ww - 1, 1, kTongue);
      // Upper teeth stand in every second column from 0. The lower teeth of the bared mouth start
      // at column 1, so the two rows interlock; they are painted over the tongue and must follow
      // it.
      for (int i = 0; i < ww - 1; i += 2) c_.set(ix + i, iy, kWhite);
      if (p_.mouth == Mouth::Teeth)
        for (int i = 1; i < ww - 1; i += 2) c_.set(ix + i, iy + h - 2, kWhite);
      break;
    }
  }
}

void Art::face(double hx, double hy, double hr, bool merged) {
  const double d = headDir();
  // Eyes grow much more slowly than the body so that small creatures still have readable ones:
  // size 20 gives 3 pixels, 40 gives 4 and 60 gives 5, with limits at 2 and 5. drawFront() repeats
  // the formula, and both must change together for the eyes to match across views.
  const int e = std::clamp(static_cast<int>(std::lround(2.4 + S * 0.045)), 2, 5);
  // merged means that the body is also the head, as with blobs. hr is then the body's half height,
  // so the features sit closer together and the eyes a little higher.
  const double spread = merged ? hr * 0.42 : hr * 0.5;
  // Three-quarter view: both eyes towards the face side, the far one smaller.
  const double nearX = hx + d * spread * 0.25 - e / 2.0, farX = hx + d * spread * 1.25 - e / 2.0;
  const double ey = hy - hr * (merged ? 0.3 : 0.25) - e / 2.0;
  eye(nearX, ey, e, true);
  eye(farX, ey, std::max(2, e - 1), false);
  double mx = hx + d * spread * 0.85, my = hy + hr * (merged ? 0.2 : 0.32);
  // With a long snout or a beak the mouth moves out to the muzzle. Tusks and the recorded mouth
  // position are derived from it afterwards and follow.
  if (a_.snout == Snout::Long) mx = hx + d * hr * 1.05, my = hy + hr * 0.45;
  if (a_.snout == Snout::Beak) mx = hx + d * hr * 1.0, my = hy + hr * 0.3;
  mouth(mx, my, e);
  // Blush on the young ones.
  if (a_.stage <= 2 && !merged)
    c_.fillRect(static_cast<int>(nearX) + e + 1, static_cast<int>(ey) + e + 2, 2, 1, shade(kTongue, 1.1));
  if (a_.tusks) {
    const double tx = mx + (d < 0 ? -1 : 1), ty = my + 1;
    limb(tx, ty, tx - d * 0.02 * S, ty + 0.12 * S, std::max(1.0, 0.04 * S), hsv(45, 0.15, 0.98));
  }
  // These points are where effects() later puts breath, stars or sweat. The mouth point lies two
  // pixels in front of the drawn mouth, on the side the head faces.
  faceX_ = hx + d * spread;
  faceY_ = hy;
  mouthX_ = mx + d * 2;
  mouthY_ = my;
}

void Art::pattern(const Ellipse& b) {
  // The seed is made from the body colour alone, so it does not depend on the pose, and marks are
  // placed relative to the body. That keeps spots in the same place on the creature from one frame
  // to the next. The three channels are packed side by side: (200, 100, 50) becomes 0xC86432.
  Rng rng(static_cast<std::uint64_t>(a_.pal.body.r) << 16 | a_.pal.body.g << 8 | a_.pal.body.b);
  auto paint = [&](int x, int y, Rgba col) {
    // Marks are painted only well inside the body and only on pixels already drawn, so they
    // neither touch the outline nor spill into the background. The body must therefore be on the
    // canvas before this method runs.
    if (b.contains(x + 0.5, y + 0.5, 1.5) && c_.get(x, y).a) c_.set(x, y, col);
  };
  switch (a_.pattern) {
    case Pattern::None:
      return;
    case Pattern::Spots: {
      const int n = 3 + a_.stage / 2;
      for (int i = 0; i < n; ++i) {
        // Each spot takes its numbers from the generator in the order x, y, radius. An extra draw,
        // or a change of that order, moves the spots that follow. The vertical range reaches from
        // high on the back to just below the middle.
        const double sx = b.cx + rng.range(-0.6, 0.7) * b.rx, sy = b.cy + rng.range(-0.7, 0.1) * b.ry;
        const double r = rng.range(0.05, 0.09) * S;
        for (int y = static_cast<int>(sy - r); y <= sy + r; ++y)
          for (int x = static_cast<int>(sx - r); x <= sx + r; ++x)
            if ((x - sx) * (x - sx) + (y - sy) * (y - sy) <= r * r) paint(x, y, a_.pal.belly);
      }
      return;
    }
    case Pattern::Stripes: {
      const int n = 3 + a_.stage / 2;
      for (int i = 0; i < n; ++i) {
        // The stripes are spread evenly from 0.4 rx before the middle to 0.9 rx behind it. Three
        // of them stand at about -0.18, 0.25 and 0.68 rx. The term with y below slants them, so
        // their upper ends lie further towards the head.
        const double sx = b.cx - b.rx * 0.4 + (i + 0.5) * b.rx * 1.3 / n;
        for (int y = static_cast<int>(b.cy - b.ry); y <= b.cy + b.ry * 0.2; ++y)
          for (int w = 0; w < std::max(1, static_cast<int>(0.05 * S)); ++w)
            paint(static_cast<int>(sx + w + (y - b.cy) * 0.25), y, a_.pal.accent2);
      }
      return;
    }
    case Pattern::Stars: {
      const int n = 2 + a_.stage / 2;
      for (int i = 0; i < n; ++i) {
        const int sx = static_cast<int>(b.cx + rng.range(-0.6, 0.6) * b.rx),
                  sy = static_cast<int>(b.cy + rng.range(-0.6, 0.3) * b.ry);
        // A white middle with four glowing neighbours. Each pixel passes the test in paint() on
        // its own, so a star near the rim loses single arms and does not cross the outline.
        paint(sx, sy, kWhite), paint(sx - 1, sy, a_.pal.glow), paint(sx + 1, sy, a_.pal.glow);
        paint(sx, sy - 1, a_.pal.glow), paint(sx, sy + 1, a_.pal.glow);
      }
      return;
    }
    case Pattern::Runes: {
      // Glowing marks: a chevron and a few dots.
      const int w = std::max(1, static_cast<int>(0.04 * S));
      for (int i = -3; i <= 3; ++i)
        for (int t = 0; t < w; ++t)
          paint(static_cast<int>(b.cx + i), static_cast<int>(b.cy - b.ry * 0.3 + std::abs(i) * 0.8) + t, a_.pal.glow);
      for (int i = 0; i < 3; ++i)
        paint(static_cast<int>(b.cx - b.rx * 0.3 + i * b.rx * 0.3), static_cast<int>(b.cy + b.ry * 0.1), a_.pal.glow);
      return;
    }
  }
}

void Art::belly(const Ellipse& b) {
  // The pale patch is moved towards the chest and downwards and may reach beyond the body. The
  // second test cuts it off 1.2 pixels inside the rim, so a border of body colour remains.
  // Patterns are painted after it and so show on the belly as well.
  const Ellipse patch{b.cx - b.rx * 0.22, b.cy + b.ry * 0.18, b.rx * 0.6, b.ry * 0.66};
  const int y0 = static_cast<int>(patch.cy - patch.ry), y1 = static_cast<int>(patch.cy + patch.ry) + 1;
  for (int y = y0; y <= y1; ++y)
    for (int x = static_cast<int>(patch.cx - patch.rx); x <= patch.cx + patch.rx + 1; ++x)
      if (patch.contains(x + 0.5, y + 0.5) && b.contains(x + 0.5, y + 0.5, 1.2)) {
        // The patch is painted flat over the body's shading, so it needs a shadow of its own along
        // the lower edge.
        const bool low = (y + 0.5 - patch.cy) / patch.ry > 0.55;
        c_.set(x, y, low ? shade(a_.pal.belly, 0.86) : a_.pal.belly);
      }
}

void Art::antennae(double x, double y, double len) {
  if (!a_.antennae) return;
  // The feelers have no movement of their own in the pose and sway with the tail's wag.
  const double wob = p_.tailWag * 0.05 * S;
  for (int i = 0; i < 2; ++i) {
    const double bx = x + (i ? 0.12 * S : 0), tx = bx - 0.1 * S + wob + i * 0.06 * S, ty = y - len * S;
    limb(bx, y, tx, ty, 1, i ? far(a_.pal.body) : a_.pal.body);
    flatEllipse(tx, ty, 0.05 * S + 0.5, 0.05 * S + 0.5, a_.pal.accent);
  }
}

void Art::arm(double sx, double sy, double len, Rgba col) {
  const double up = p_.armsUp;
  double hx = sx - 0.12 * S * len, hy = sy + 0.2 * S * len;
  // lean is in pixels, and more than 2 of it marks an attack: the arm strikes forwards, even if
  // armsUp is set too. The same threshold lengthens the reach in drawDino() and opens the pincers
  // in drawBug().
  if (p_.lean > 2)
    hx = sx - 0.3 * S * len, hy = sy + 0.02 * S;  // punch forward
  else if (up > 0.5)
    hx = sx - 0.1 * S * len, hy = sy - 0.22 * S * len;  // cheer
  limb(sx, sy, hx, hy, std::max(2.0, 0.11 * S), col);
  shadedEllipse(hx, hy, 0.07 * S + 0.5, 0.07 * S + 0.5, col);
}

// ---------------------------------------------------------------- plans

void Art::drawBlob() {
  double rx = 0.52 * S * a_.bodyW, ry = 0.46 * S * a_.bodyH;
  // Breathing, squatting and lying all press the blob flat. What it loses in height it gains by 70
  // percent in half width, so it seems to keep its mass. At size 20 and normal proportions a full
  // squat turns radii of 10.4 by 9.2 into about 11.2 by 8.1.
  const double squash = p_.bob * 0.6 + p_.squat * 0.12 * ry + (p_.lying ? 0.15 * ry : 0);
  ry -= squash, rx += squash * 0.7;
  // Blobs hop where others step. The absolute sine of half the phase gives one hop in each walking
  // cycle of 2 pi, and the amplitude of 0 turns it off.
  const double hop = p_.strideAmp * std::fabs(std::sin(p_.stride / 2 + kPi / 4)) * 0.12 * S;
  const double footH = a_.feet ? 0.07 * S : 0;
  // The centre is worked out from the flattened height, so squashing lowers the top while the
  // underside stays on the feet. Feet and body both subtract the hop and rise together.
  const double cx = kCentreX - p_.lean * 0.6, cy = ground() - ry - footH - lift() - hop;
  const Ellipse body{cx, cy, rx, ry};
  wings(cx + rx * 0.2, cy - ry * 0.55, true);
  tail(cx + rx * 0.85, cy + ry * 0.35, 0.5, a_.pal.body);
  if (a_.feet) {
    for (int i = 0; i < 2; ++i) {
      const double side = i ? 0.3 : -0.35;
      const double fx = cx + side * rx + walkSwing(i * kPi) * 0.08 * S;
      const double fy = ground() - lift() - hop - 0.05 * S - walkLift(i * kPi) * 0.05 * S;
      shadedEllipse(fx, fy, 0.14 * S, 0.08 * S, i ? far(a_.pal.body) : a_.pal.body);
    }
  }
  if (a_.crest == Crest::Leaves || a_.horns != Horns::None || a_.ears != Ears::None)
    headTop(cx - rx * 0.1, cy - ry * 0.25, ry * 0.9, true);
  // Feathers are drawn before the body, which hides their roots. The later call for the near side
  // leaves feathered blobs out, as this call has already done that work.
  if (a_.crest == Crest::Feathers) headTop(cx, cy - ry * 0.1, ry, false);
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  if (!a_.feet) {
    // Jelly drips along the bottom edge.
    for (int i = -1; i <= 1; ++i)
      c_.fillEllipse(cx + i * rx * 0.5, cy + ry * 0.85, 0.08 * S, 0.1 * S, shade(a_.pal.body, 0.82));
    // A pale reflection for the blobs without feet, on top of the ordinary highlight.
    c_.fillEllipse(cx - rx * 0.35, cy - ry * 0.45, rx * 0.18, ry * 0.12, withAlpha(kWhite, 200));
  }
  belly(body);
  pattern(body);
  wings(cx + rx * 0.05, cy - ry * 0.3, false);
  if (a_.crest != Crest::Feathers && (a_.crest == Crest::Leaves || a_.horns != Horns::None || a_.ears != Ears::None))
    headTop(cx - rx * 0.1, cy - ry * 0.25, ry * 0.9, false);
  antennae(cx - rx * 0.25, cy - ry * 0.85, 0.32);
  face(cx + (p_.lookAway ? rx * 0.25 : -rx * 0.15), cy - ry * 0.05, ry, true);
  // Blobs never pass through head(), which records this value for others, so it is set here.
  headTopY_ = cy - ry * 1.3;
}

void Art::drawBiped() {
  const double legL = 0.34 * S, legW = std::max(3.0, 0.2 * S);
  const double rx = 0.4 * S * a_.bodyW, ry = 0.42 * S * a_.bodyH;
  const double squat = p_.lying ? 1 : p_.squat;
  // The hip is the anchor of the figure: body, head, arms and wings are placed from it and sink
  // with it. At size 20 it stands 6.8 pixels above the ground and 2.7 in a full squat. Lying
  // lowers it further.
  const double hipY = ground() - lift() - legL * (1 - 0.6 * squat) + (p_.lying ? 0.12 * S : 0);
  const double cx = kCentreX + 0.05 * S - p_.lean * 0.35, cy = hipY - ry * 0.55 + p_.bob;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.36 * S * a_.headSize;
  // The head moves forwards by 0.9 of the lean and the body by only 0.35, which bends the figure
  // instead of sliding it.
  const double hx = cx - rx * 0.3 - p_.lean * 0.9 + (p_.lookAway ? rx * 0.2 : 0);
  // The body's centre already contains the whole bob, so the head sinks by 1.3 times its value and
  // dips slightly into the shoulders.
  const double hy = cy - ry - hr * 0.3 + p_.headDrop + p_.bob * 0.3 + (p_.lying ? 0.2 * S : 0);

  wings(cx + rx * 0.25, cy - ry * 0.55, true);
  leg(cx + rx * 0.25, hipY - 0.05 * S, kPi, legL, legW, far(a_.pal.body));
  if (a_.arms) arm(cx - rx * 0.1 + 0.1 * S, cy - ry * 0.25, 0.9, far(a_.pal.body));
  tail(cx + rx * 0.6, cy + ry * 0.45, 0.9, a_.pal.body);
  // Even the near wing comes before the body here, which covers its root, so the wings seem to
  // grow from the back. On quadrupeds the near wing is drawn over the flank.
  wings(cx + rx * 0.1, cy - ry * 0.5, false);
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  belly(body);
  pattern(body);
  backCrest(body);
  leg(cx - rx * 0.2, hipY - 0.05 * S, 0, legL, legW, a_.pal.body);
  head(hx, hy, hr);
  // The near arm comes after the head, so a raised or striking hand is not hidden by it.
  if (a_.arms) arm(cx - rx * 0.35, cy - ry * 0.2, 1.0, a_.pal.body);
}

void Art::drawDino() {
  const double legL = 0.36 * S, legW = std::max(3.0, 0.2 * S);
  const double rx = 0.48 * S * a_.bodyW, ry = 0.3 * S * a_.bodyH;
  const double squat = p_.lying ? 1 : p_.squat;
  const double hipY = ground() - lift() - legL * (1 - 0.6 * squat) + (p_.lying ? 0.1 * S : 0);
  const double cx = kCentreX + 0.18 * S - p_.lean * 0.35, cy = hipY - ry * 0.45 + p_.bob;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.3 * S * a_.headSize;
  const double hx = cx - rx * 0.95 - p_.lean * 0.8 + (p_.lookAway ? rx * 0.3 : 0);
  const double hy = cy - ry * 1.2 - hr * 0.2 + p_.headDrop + (p_.lying ? 0.25 * S : 0);

  leg(cx + rx * 0.3, hipY - 0.08 * S, kPi, legL, legW, far(a_.pal.body), true);
  // The long tail balances the big head.
  const double wag = p_.tailWag * 0.08 * S;
  // This plan draws its own tail and does not call tail(), so the tail kind, its length and the
  // flame on the tip have no effect in this view. The root starts halfway inside the body, which
  // is drawn next and covers it.
  poly({{cx + rx * 0.5, cy - ry * 0.6},
        {cx + rx + 0.85 * S, cy - 0.08 * S - wag},
        {cx + rx + 0.88 * S, cy - 0.02 * S - wag},
        {cx + rx * 0.5, cy + ry * 0.7}},
       a_.pal.body);
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  belly(body);
  pattern(body);
  backCrest(body);
  // A neck joins body and head.
  limb(cx - rx * 0.6, cy - ry * 0.2, hx + 0.05 * S, hy + 0.1 * S, 0.3 * S, a_.pal.body);
  // The thigh joins the near leg to the flank. It follows the neck and the pattern and precedes
  // the leg, so the leg appears to hang from it.
  shadedEllipse(cx + rx * 0.2, hipY - 0.15 * S, 0.2 * S, 0.18 * S, a_.pal.body);
  leg(cx + rx * 0.1, hipY - 0.05 * S, 0, legL, legW, a_.pal.body, true);
  head(hx, hy, hr);
  if (a_.arms) {
    const double sx = cx - rx * 0.7, sy = cy + ry * 0.1;
    const double reach = p_.lean > 2 ? 0.24 * S : 0.12 * S;
    limb(sx, sy, sx - reach, sy + 0.1 * S, std::max(1.5, 0.07 * S), a_.pal.body);
    limb(sx - reach, sy + 0.1 * S, sx - reach - 0.05 * S, sy + 0.14 * S, 1, a_.pal.accent, false);
  }
}

void Art::drawQuadruped() {
  const double legL = 0.3 * S, legW = std::max(2.5, 0.15 * S);
  const double rx = 0.48 * S * a_.bodyW, ry = 0.28 * S * a_.bodyH;
  const double squat = p_.lying ? 1 : p_.squat;
  const double topY = ground() - lift() - legL * (1 - 0.7 * squat) + (p_.lying ? 0.05 * S : 0);
  const double cx = kCentreX + 0.12 * S - p_.lean * 0.35, cy = topY - ry * 0.45 + p_.bob;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.3 * S * a_.headSize;
  const double hx = cx - rx * 0.85 - p_.lean * 0.8 + (p_.lookAway ? rx * 0.15 : 0);
  const double hy = cy - ry - hr * 0.35 + p_.headDrop + (p_.lying ? 0.15 * S : 0);

  wings(cx - rx * 0.1, cy - ry * 0.8, true);
  // Diagonal legs share a phase: the far front and near hind leg have kPi, the far hind and near
  // front leg 0. That gives a trot, with one pair down while the other is raised.
  leg(cx - rx * 0.5, topY - 0.1 * S, kPi, legL, legW, far(a_.pal.body));
  leg(cx + rx * 0.65, topY - 0.1 * S, 0, legL, legW, far(a_.pal.body));
  tail(cx + rx * 0.85, cy - ry * 0.2, 0.9, a_.pal.body);
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  belly(body);
  pattern(body);
  backCrest(body);
  leg(cx - rx * 0.65, topY - 0.1 * S, 0, legL, legW, a_.pal.body);
  leg(cx + rx * 0.5, topY - 0.1 * S, kPi, legL, legW, a_.pal.body);
  // Drawn after the back and the near legs, so the wing lies over the flank, and before the head,
  // which stays in front of it.
  wings(cx - rx * 0.2, cy - ry * 0.7, false);
  head(hx, hy, hr);
}

void Art::drawBird() {
  const double legL = 0.26 * S;
  const double rx = 0.4 * S * a_.bodyW, ry = 0.44 * S * a_.bodyH;
  const double squat = p_.lying ? 1 : p_.squat;
  const double hipY = ground() - lift() - legL * (1 - 0.7 * squat);
  const double cx = kCentreX + 0.1 * S - p_.lean * 0.35, cy = hipY - ry * 0.8 + p_.bob;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.3 * S * a_.headSize;
  const double hx = cx - rx * 0.45 - p_.lean * 0.8 + (p_.lookAway ? rx * 0.2 : 0);
  const double hy = cy - ry * 0.8 + p_.headDrop;

  // From 0.3 upwards the near wing is drawn open by wings(). Below that a folded wing is painted
  // on the flank, whatever kind of wing the anatomy names. The far wing goes through wings() in
  // both cases.
  const bool spread = p_.wingsUp > 0.3;
  wings(cx + rx * 0.1, cy - ry * 0.4, true);
  tail(cx + rx * 0.75, cy + ry * 0.3, 0.9, a_.pal.body);
  const Rgba legCol = a_.pal.accent;
  for (int i = 0; i < 2; ++i) {
    const double lx = cx + (i ? 0.12 : -0.12) * S;
    const double fx = lx + walkSwing(i * kPi) * 0.15 * S;
    const double fy = ground() - lift() - walkLift(i * kPi) * 0.06 * S;
    // A lying bird hides its legs under the body, so they are left out and not folded as leg()
    // would do.
    if (!p_.lying) {
      limb(lx, hipY - 0.1 * S, fx, fy - 1, std::max(1.0, 0.05 * S), i ? far(legCol) : legCol);
      limb(fx, fy - 1, fx - 0.1 * S, fy, 1, i ? far(legCol) : legCol);
    }
  }
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  belly(body);
  pattern(body);
  if (spread) {
    wings(cx, cy - ry * 0.3, false);
  } else {
    // The near wing folded along the body.
    const Rgba w = a_.pal.accent2.a ? shade(a_.pal.body, 0.9) : a_.pal.body;
    poly({{cx - rx * 0.3, cy - ry * 0.3},
          {cx + rx * 0.4, cy - ry * 0.45},
          {cx + rx * 1.05, cy + ry * 0.35},
          {cx + rx * 0.3, cy + ry * 0.45},
          {cx - rx * 0.2, cy + ry * 0.2}},
         w);
    for (int i = 0; i < 3; ++i)
      limb(cx + rx * (0.3 + 0.2 * i), cy + ry * (0.1 + 0.08 * i), cx + rx * (0.6 + 0.15 * i),
           cy + ry * (0.3 + 0.05 * i), 1, a_.pal.accent, false);
  }
  head(hx, hy, hr);
  // Birds carry a beak whatever the line's snout.
  if (a_.snout != Snout::Beak) {
    // head() has already drawn a beak for anatomies with that snout, so this smaller one is for
    // the others only. It comes after the face and may cover the mouth.
    const double d = headDir();
    const double bx = hx + d * hr * 0.8, by = hy + hr * 0.05;
    poly({{bx, by - hr * 0.25}, {bx + d * hr * 0.6, by + hr * 0.08}, {bx, by + hr * 0.3}}, hsv(38, 0.85, 1.0));
  }
}

void Art::drawBug() {
  const double legL = 0.26 * S;
  const double rx = 0.5 * S * a_.bodyW, ry = 0.32 * S * a_.bodyH;
  const double squat = p_.lying ? 1 : p_.squat;
  const double cy = ground() - lift() - legL * 0.7 * (1 - 0.6 * squat) - ry * 0.75 + p_.bob;
  const double cx = kCentreX + 0.12 * S - p_.lean * 0.35;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.24 * S * a_.headSize;
  const double hx = cx - rx * 0.95 - p_.lean * 0.7 + (p_.lookAway ? rx * 0.15 : 0), hy = cy + 0.02 * S + p_.headDrop;

  wings(cx - rx * 0.3, cy - ry * 0.6, true);
  auto legs = [&](bool farSide) {
    for (int i = 0; i < a_.legPairs; ++i) {
      const double lx = cx - rx * 0.5 + i * rx * 0.5 + (farSide ? 0.08 * S : 0);
      // Neighbouring legs and the two sides alternate. With three pairs the first and third near
      // legs move with the middle far one, the tripod walk of insects.
      const double phase = (i % 2 ? kPi : 0) + (farSide ? kPi : 0);
      // The knee swings half as far as the foot, 0.06 against 0.12 S, so the leg bends while it
      // moves.
      const double kx = lx - 0.08 * S + walkSwing(phase) * 0.06 * S, ky = cy + ry * 0.2;
      const double fx = lx - 0.12 * S + walkSwing(phase) * 0.12 * S;
      const double fy = ground() - lift() - walkLift(phase) * 0.05 * S;
      const Rgba col = farSide ? far(a_.pal.accent2) : a_.pal.accent2;
      if (p_.lying) {
        limb(lx, cy + ry * 0.5, lx - 0.1 * S, cy + ry * 0.95, std::max(1.0, 0.05 * S), col);
      } else {
        limb(lx, cy + ry * 0.4, kx, ky + 0.1 * S, std::max(1.0, 0.06 * S), col);
        limb(kx, ky + 0.1 * S, fx, fy - 1, std::max(1.0, 0.05 * S), col);
      }
    }
  };
  legs(true);
  tail(cx + rx * 0.85, cy + ry * 0.2, 0.6, a_.pal.body);
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  // The wing cases: a darker dome with a seam down the middle.
  for (int y = static_cast<int>(cy - ry); y <= cy; ++y)
    for (int x = static_cast<int>(cx - rx); x <= cx + rx; ++x)
      if (body.contains(x + 0.5, y + 0.5, 1.2) && (y + 0.5 - cy) < -0.15 * ry) {
        // The wing cases tint what is there by 35 percent and do not replace it, so the highlight
        // and shading of the body show through. This must come after the body and before the
        // pattern.
        const Rgba cur = c_.get(x, y);
        c_.set(x, y, mix(cur, a_.pal.accent2, 0.35));
      }
  limb(cx - rx * 0.55, cy - ry * 0.85, cx + rx * 0.85, cy - ry * 0.1, 1, ol(), false);
  pattern(body);
  backCrest(body);
  legs(false);
  wings(cx - rx * 0.1, cy - ry * 0.55, false);
  const double d = headDir();
  if (a_.horns == Horns::Beetle) {
    const double L = (0.2 + 0.05 * a_.stage) * S;
    poly({{hx - 0.05 * S, hy - hr * 0.6},
          {hx + d * L * 0.7, hy - hr - L * 0.8},
          {hx + d * L * 0.9, hy - hr - L * 0.6},
          {hx + d * 0.1 * S, hy - hr * 0.2}},
         a_.pal.accent);
  }
  if (a_.horns == Horns::Antler) {
    // Stag mandibles reaching forward.
    for (int i = 0; i < 2; ++i) {
      const double by = hy + (i ? 0.05 * S : -0.12 * S);
      const Rgba col = i ? far(a_.pal.accent) : a_.pal.accent;
      limb(hx + d * hr * 0.6, by, hx + d * (hr + 0.35 * S), by - 0.12 * S, std::max(1.5, 0.07 * S), col);
      limb(hx + d * (hr + 0.35 * S), by - 0.12 * S, hx + d * (hr + 0.42 * S), by + 0.02 * S, std::max(1.0, 0.05 * S),
           col);
    }
  }
  // The feelers come before the head, which covers their roots.
  antennae(hx - 0.05 * S, hy - hr * 0.8, 0.3);
  head(hx, hy, hr);
  if (a_.pincers) {
    const double open = p_.lean > 2 ? 0.12 * S : 0.05 * S;
    const double px0 = hx + d * hr * 0.9, py0 = hy + hr * 0.6;
    limb(cx - rx * 0.6, cy + ry * 0.3, px0, py0, std::max(2.0, 0.08 * S), a_.pal.accent);
    poly({{px0, py0 - 0.1 * S}, {px0 + d * 0.28 * S, py0 - 0.1 * S - open}, {px0 + d * 0.1 * S, py0}}, a_.pal.accent);
    poly({{px0, py0}, {px0 + d * 0.26 * S, py0 + 0.06 * S + open}, {px0 + d * 0.08 * S, py0 + 0.1 * S}},
         shade(a_.pal.accent, 0.85));
  }
}

void Art::drawLarva() {
  const int n = 4;
  const double hr = 0.3 * S;
  double x = kCentreX - 0.45 * S - p_.lean * 0.6;
  std::vector<Ellipse> segs;
  for (int i = 0; i < n; ++i) {
    const double r = 0.27 * S * (1 - 0.1 * i);
    // Each segment lags 1.4 radians behind its neighbour, so a hump runs along the body. The sine
    // is cut off at 0 because a negative value would push segments into the ground.
    const double wave = p_.strideAmp * std::max(0.0, std::sin(p_.stride + i * 1.4)) * 0.12 * S;
    const double sq = p_.squat * 0.15 * r;
    const double sx = kCentreX - 0.15 * S + i * 0.36 * S - p_.lean * 0.3;
    // The centre is one flattened radius above the ground, so a squat widens nothing and keeps the
    // underside in place. Segments are 0.36 S apart, less than two radii together, and overlap.
    // Breathing moves only every other one.
    segs.push_back({sx, ground() - lift() - (r - sq) - wave - (i == 0 ? 0 : 0) + p_.bob * (i % 2), r, r - sq});
  }
  // From the tail to the front, so each segment lies over the one behind it. The head follows
  // last.
  for (int i = n - 1; i >= 0; --i) {
    const Ellipse& s = segs[i];
    // Stubby feet under each segment.
    c_.fillEllipse(s.cx, ground() - lift() - 1, 0.06 * S + 0.5, 0.05 * S + 0.5, ol());
    shadedEllipse(s.cx, s.cy, s.rx, s.ry, i % 2 ? shade(a_.pal.body, 0.92) : a_.pal.body);
    // Stripes become one band on each segment. This plan does not call pattern(), so spots, stars
    // and runes do not appear on larvae seen from the side.
    if (a_.pattern == Pattern::Stripes)
      limb(s.cx + s.rx * 0.2, s.cy - s.ry * 0.8, s.cx + s.rx * 0.3, s.cy + s.ry * 0.5, std::max(1.0, 0.06 * S),
           a_.pal.accent, false);
  }
  const double hx = x - 0.05 * S + (p_.lookAway ? 0.15 * S : 0), hy = ground() - lift() - hr - 0.12 * S + p_.headDrop;
  antennae(hx - 0.05 * S, hy - hr * 0.8, 0.3);
  head(hx, hy, hr);
}

void Art::drawShell() {
  const double legL = 0.16 * S;
  // The shell has fixed proportions: bodyW and bodyH do not change it, unlike in most other plans.
  const double rx = 0.5 * S, ry = 0.4 * S;
  const double squat = p_.lying ? 1 : p_.squat;
  const double baseY = ground() - lift() - legL * (1 - 0.7 * squat) + p_.bob;
  const double cx = kCentreX + 0.1 * S - p_.lean * 0.35;
  const double hr = 0.22 * S * a_.headSize;
  // Lying pulls the head back by a quarter of S. As the dome is painted after the head, it covers
  // the part that slides underneath.
  const double withdraw = p_.lying ? 0.25 * S : 0;
  const double hx = cx - rx - 0.08 * S - p_.lean * 0.9 + withdraw + (p_.lookAway ? 0.1 * S : 0);
  const double hy = baseY - 0.22 * S + p_.headDrop;
  for (int i = 0; i < 2; ++i) {
    const double lx = cx + (i ? 0.3 : -0.3) * S;
    leg(lx + 0.06 * S, baseY - 0.05 * S, i ? 0 : kPi, legL, std::max(3.0, 0.16 * S), far(a_.pal.body));
  }
  // Neck and head first: the shell's rim lies over the neck.
  limb(cx - rx * 0.6, baseY - 0.1 * S, hx + 0.05 * S, hy, 0.18 * S, a_.pal.body);
  head(hx, hy, hr);
  tail(cx + rx * 0.95, baseY - 0.05 * S, 0.4, a_.pal.body);
  // The dome.
  const Rgba shellCol = a_.pal.accent;
  const double dcy = baseY - 0.02 * S;
  c_.fillEllipse(cx, dcy, rx + 1, ry + 1, ol());
  for (int y = static_cast<int>(dcy - ry); y <= dcy + 1; ++y)
    for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
      const double nx = (x + 0.5 - cx) / rx, ny = (y + 0.5 - dcy) / ry;
      // Only the upper half of the ellipse gets the shell's colour. The band painted next covers
      // its straight lower edge.
      if (nx * nx + ny * ny > 1 || ny > 0.02) continue;
      Rgba col = shellCol;
      if ((nx + 0.35) * (nx + 0.35) + (ny + 0.6) * (ny + 0.6) < 0.08)
        col = shade(shellCol, 1.25);
      else if (nx * 0.6 + ny * 0.3 > 0.45)
        col = shade(shellCol, 0.8);
      c_.set(x, y, col);
    }
  c_.fillRect(static_cast<int>(cx - rx), static_cast<int>(dcy), static_cast<int>(2 * rx) + 1, 2, a_.pal.belly);
  // Plates.
  for (int i = -1; i <= 1; ++i) {
    const double pxc = cx + i * rx * 0.5, pyc = dcy - ry * (i == 0 ? 0.55 : 0.4);
    // Each plate is a dark ellipse with a smaller one in the body colour on it, leaving a rim.
    c_.fillEllipse(pxc, pyc, rx * 0.2, ry * 0.2, shade(shellCol, 0.72));
    c_.fillEllipse(pxc, pyc, rx * 0.15, ry * 0.15, a_.pal.body);
  }
  if (a_.crest == Crest::Spikes) {
    for (int i = 0; i < 5; ++i) {
      // Five spikes from 207 to 333 degrees, evenly spaced around the upper rim. The shell does
      // not use backCrest(), so their number and length stay the same at every stage.
      const double ang = kPi * (1.15 + 0.7 * i / 4.0);
      const double x = cx + std::cos(ang) * rx, y = dcy + std::sin(ang) * ry;
      poly({{x - 0.06 * S, y + 0.03 * S},
            {x + std::cos(ang) * 0.16 * S, y + std::sin(ang) * 0.16 * S},
            {x + 0.06 * S, y + 0.03 * S}},
           hsv(45, 0.2, 0.95));
    }
  }
  for (int i = 0; i < 2; ++i) {
    const double lx = cx + (i ? 0.22 : -0.35) * S;
    leg(lx, baseY - 0.02 * S, i ? kPi : 0, legL, std::max(3.0, 0.17 * S), a_.pal.body);
  }
  // head() has recorded the top of the small head, but the dome may be higher. The smaller y wins,
  // so the symbols float above both.
  headTopY_ = std::min(headTopY_, dcy - ry);
}

void Art::drawSeal() {
  const double rx = 0.55 * S * a_.bodyW, ry = 0.27 * S * a_.bodyH;
  // Seals have no steps: during half of each cycle the front rises. Head and near flipper take the
  // whole hump and the body half of it, so the creature seems to push itself up at the front.
  const double hump = p_.strideAmp * std::max(0.0, std::sin(p_.stride)) * 0.1 * S;
  const double cx = kCentreX + 0.12 * S - p_.lean * 0.35, cy = ground() - lift() - ry - hump * 0.5 + p_.bob * 0.5;
  const Ellipse body{cx, cy, rx, ry};
  const double hr = 0.3 * S * a_.headSize;
  const double hx = cx - rx * 0.75 - p_.lean * 0.7 + (p_.lookAway ? 0.1 * S : 0);
  const double hy = cy - ry * 0.9 - hump + p_.headDrop + (p_.lying ? 0.15 * S : 0);
  tail(cx + rx * 0.85, cy + ry * 0.5, 0.8, a_.pal.body);
  // Far flipper.
  flatEllipse(cx - rx * 0.15, ground() - lift() - 0.06 * S, 0.16 * S, 0.06 * S, far(a_.pal.body));
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  belly(body);
  pattern(body);
  backCrest(body);
  if (a_.ears == Ears::Fin) {
    poly({{cx - rx * 0.1, cy - ry * 0.9}, {cx + rx * 0.3, cy - ry * 1.6}, {cx + rx * 0.4, cy - ry * 0.85}},
         a_.pal.accent);
  }
  // A thick limb serves as the neck. It is drawn after the body and before the head, so it hides
  // the body's outline where they meet and the head hides its end.
  limb(cx - rx * 0.5, cy - ry * 0.2, hx, hy + 0.06 * S, 0.38 * S, a_.pal.body);
  head(hx, hy, hr);
  // Whiskers on the muzzle.
  const double d = headDir();
  for (int i = 0; i < 2; ++i)
    limb(hx + d * hr * 0.7, hy + hr * 0.3 + i * 2, hx + d * (hr * 0.7 + 0.12 * S), hy + hr * 0.2 + i * 3, 1, ol(),
         false);
  // Near flipper, lifted a little while walking.
  const double fy = ground() - lift() - 0.06 * S - hump;
  shadedEllipse(cx - rx * 0.35, fy, 0.18 * S, 0.07 * S, shade(a_.pal.body, 0.95));
}

void Art::drawFront() {
  // Facing the viewer: the same parts, mirrored around the middle.
  const double cx = kCentreX;
  double rx = 0.4 * S * a_.bodyW, ry = 0.4 * S * a_.bodyH;
  double legL = 0.3 * S;
  // A blob has its face on the body, so the separate skull is left out and the head's measures are
  // taken from the body further down.
  bool headMerged = a_.plan == Plan::Blob;
  if (a_.plan == Plan::Quadruped || a_.plan == Plan::Dino || a_.plan == Plan::Bug || a_.plan == Plan::Shell ||
      a_.plan == Plan::Seal || a_.plan == Plan::Larva)
    rx = 0.36 * S * a_.bodyW, ry = 0.34 * S * a_.bodyH, legL = 0.26 * S;
  // The leg length of 0.06 S is below the limit of 0.1 S tested in the leg loop, so blobs get feet
  // but no legs.
  if (headMerged) rx = 0.52 * S * a_.bodyW, ry = 0.46 * S * a_.bodyH, legL = 0.06 * S;
  const double cy = ground() - lift() - legL - ry * 0.9;
  const Ellipse body{cx, cy, rx, ry};
  // Wings on both sides, behind.
  if (a_.wings != Wings::None) {
    const Rgba col = a_.wings == Wings::Bat ? a_.pal.accent2 : a_.pal.belly;
    for (int side = -1; side <= 1; side += 2) {
      const double W = 0.5 * S * a_.wingSize;
      poly({{cx + side * rx * 0.5, cy - ry * 0.4},
            {cx + side * (rx + W), cy - ry - W * 0.5},
            {cx + side * (rx + W * 0.8), cy},
            {cx + side * rx * 0.6, cy + ry * 0.2}},
           col);
    }
  }
  if (!headMerged && a_.tail == Tail::Bushy)
    shadedEllipse(cx + rx * 0.8, cy - ry * 0.5, 0.15 * S, 0.2 * S, a_.pal.body);
  for (int side = -1; side <= 1; side += 2) {
    const double lx = cx + side * rx * 0.45;
    if (legL > 0.1 * S)
      limb(lx, cy + ry * 0.5, lx + side * 0.03 * S, ground() - lift() - 2, std::max(3.0, 0.17 * S), a_.pal.body);
    shadedEllipse(lx + side * 0.04 * S, ground() - lift() - 0.05 * S, 0.12 * S, 0.07 * S, a_.pal.body);
  }
  shadedEllipse(cx, cy, rx, ry, a_.pal.body);
  // The patch is centred, unlike the one in belly(), which is moved towards the chest for the side
  // view.
  const Ellipse patch{cx, cy + ry * 0.2, rx * 0.6, ry * 0.65};
  for (int y = static_cast<int>(cy - ry); y <= cy + ry; ++y)
    for (int x = static_cast<int>(cx - rx); x <= cx + rx; ++x)
      if (patch.contains(x + 0.5, y + 0.5) && body.contains(x + 0.5, y + 0.5, 1.2)) c_.set(x, y, a_.pal.belly);
  pattern(body);
  if (a_.arms)
    for (int side = -1; side <= 1; side += 2) {
      limb(cx + side * rx * 0.85, cy - ry * 0.2, cx + side * (rx + 0.1 * S), cy + ry * 0.3, std::max(2.0, 0.11 * S),
           a_.pal.body);
    }
  double hx = cx, hy = cy - ry - 0.25 * S, hr = 0.36 * S * a_.headSize;
  // These lines override the measures above, and the merged case must stay last: it places the
  // head exactly on the body.
  if (a_.plan == Plan::Quadruped || a_.plan == Plan::Bird) hr = 0.32 * S * a_.headSize;
  if (a_.plan == Plan::Bug || a_.plan == Plan::Shell || a_.plan == Plan::Larva) hr = 0.25 * S, hy = cy - ry * 0.5;
  if (headMerged) hr = ry, hy = cy;
  // Ears, horns and crests mirrored.
  auto sides = [&](auto&& fn) { fn(-1.0), fn(1.0); };
  if (a_.crest == Crest::Mane)
    for (int i = 0; i < 12; ++i) {
      const double ang = 2 * kPi * i / 12;
      flatEllipse(hx + std::cos(ang) * hr * 1.05, hy + std::sin(ang) * hr, 0.13 * S, 0.11 * S,
                  i % 2 ? a_.pal.accent : a_.pal.accent2);
    }
  // Ears and horns come before the skull, which covers their roots. A blob has no separate skull,
  // so there they lie on top of the body.
  sides([&](double s) {
    const double ex = hx + s * hr * 0.6, ey = hy - hr * 0.7;
    if (a_.ears == Ears::Pointed)
      poly({{ex - 0.09 * S, ey + 0.08 * S}, {ex + s * 0.05 * S, ey - 0.25 * S}, {ex + 0.09 * S, ey + 0.08 * S}},
           a_.pal.body);
    if (a_.ears == Ears::Round) shadedEllipse(ex, ey, 0.1 * S, 0.1 * S, a_.pal.body);
    if (a_.ears == Ears::Long) shadedEllipse(ex, ey - 0.12 * S, 0.07 * S, 0.2 * S, a_.pal.body);
    if (a_.ears == Ears::Fin)
      poly({{ex, ey + 0.1 * S}, {ex + s * 0.25 * S, ey - 0.1 * S}, {ex + s * 0.12 * S, ey + 0.2 * S}}, a_.pal.accent);
    const double L = (0.16 + 0.04 * a_.stage) * S;
    const double bx = hx + s * hr * 0.35, by = hy - hr * 0.8;
    if (a_.horns == Horns::Nubs) flatEllipse(bx, by, 0.06 * S, 0.07 * S, a_.pal.accent);
    if (a_.horns == Horns::Spike || a_.horns == Horns::Beetle)
      poly({{bx - 0.06 * S, by + 0.05 * S}, {bx + s * 0.1 * S, by - L}, {bx + 0.06 * S, by + 0.05 * S}}, a_.pal.accent);
    if (a_.horns == Horns::Curved)
      poly({{bx - 0.06 * S, by + 0.05 * S},
            {bx + s * 0.15 * S, by - L * 0.7},
            {bx + s * 0.32 * S, by - L * 0.8},
            {bx + s * 0.12 * S, by - L * 0.3},
            {bx + 0.06 * S, by + 0.05 * S}},
           a_.pal.accent);
    if (a_.horns == Horns::Antler) limb(bx, by, bx + s * 0.15 * S, by - L, std::max(1.5, 0.05 * S), a_.pal.accent);
  });
  if (!headMerged) shadedEllipse(hx, hy, hr, hr * 0.92, a_.pal.body);
  if (a_.horns == Horns::Unicorn)
    poly({{hx - 0.05 * S, hy - hr * 0.7}, {hx, hy - hr - 0.35 * S}, {hx + 0.05 * S, hy - hr * 0.7}}, a_.pal.accent);
  if (a_.crest == Crest::Leaves) {
    poly({{hx, hy - hr}, {hx - 0.26 * S, hy - hr - 0.18 * S}, {hx - 0.05 * S, hy - hr + 0.02 * S}},
         hsv(110, 0.7, 0.75));
    poly({{hx, hy - hr}, {hx + 0.26 * S, hy - hr - 0.18 * S}, {hx + 0.05 * S, hy - hr + 0.02 * S}},
         hsv(110, 0.7, 0.85));
  }
  if (a_.crest == Crest::Feathers || a_.crest == Crest::Flame)
    poly({{hx - 0.08 * S, hy - hr * 0.8}, {hx, hy - hr - 0.25 * S}, {hx + 0.08 * S, hy - hr * 0.8}}, a_.pal.accent);
  if (a_.halo) {
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.75, hr * 0.22, ol());
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.7, hr * 0.17, hsv(50, 0.8, 1.0));
    c_.fillEllipse(hx, hy - hr * 1.45, hr * 0.42, hr * 0.07, ol());
  }
  if (a_.snout == Snout::Long) {
    c_.fillEllipse(hx, hy + hr * 0.35, hr * 0.45, hr * 0.3, a_.pal.belly);
    c_.fillRect(static_cast<int>(hx) - 1, static_cast<int>(hy + hr * 0.15), 3, 2, ol());
  }
  if (a_.snout == Snout::Beak || a_.plan == Plan::Bird)
    poly({{hx - hr * 0.25, hy + hr * 0.1}, {hx, hy + hr * 0.55}, {hx + hr * 0.25, hy + hr * 0.1}}, hsv(38, 0.85, 1.0));
  const int e = std::clamp(static_cast<int>(std::lround(2.4 + S * 0.045)), 2, 5);
  const double ey = hy - hr * 0.25 - e / 2.0;
  eye(hx - hr * 0.42 - e / 2.0, ey, e, true);
  eye(hx + hr * 0.42 - e / 2.0, ey, e, false);
  // Anatomies with a beak snout get no mouth, since the beak drawn above takes its place.
  if (a_.snout == Snout::Round)
    mouth(hx, hy + hr * 0.35, e);
  else if (a_.snout == Snout::Long)
    mouth(hx, hy + hr * 0.5, e);
  if (a_.antennae)
    sides([&](double s) {
      limb(hx + s * hr * 0.3, hy - hr * 0.8, hx + s * hr * 0.7, hy - hr - 0.25 * S, 1, a_.pal.body);
      flatEllipse(hx + s * hr * 0.7, hy - hr - 0.25 * S, 0.05 * S + 0.5, 0.05 * S + 0.5, a_.pal.accent);
    });
  // This view does not use face() or head(), so it must set all the points the effects need. The
  // mouth point is at the left edge of the head, because breath and slashes go to the left and
  // would otherwise cover the face.
  faceX_ = hx, faceY_ = hy, headTopY_ = hy - hr * 1.3, mouthX_ = hx - hr, mouthY_ = hy + hr * 0.3;
}

// ---------------------------------------------------------------- effects

void Art::tiltAll() {
  // Below half a degree the picture is left alone: copying pixels to rounded positions would
  // roughen the outlines for a turn nobody can see.
  if (std::fabs(p_.tilt) < 0.5) return;
  const double ang = p_.tilt * kPi / 180;
  const double cs = std::cos(ang), sn = std::sin(ang);
  // The pivot is the point on the ground below the middle, so the creature tips over its feet.
  const double ox = kCentreX, oy = kGroundY;
  // The turned picture needs a canvas of its own, because source pixels are still read while
  // results are written.
  Canvas out(kArtWidth, kArtHeight);
  for (int y = 0; y < kArtHeight; ++y)
    for (int x = 0; x < kArtWidth; ++x) {
      const double dx = x + 0.5 - ox, dy = y + 0.5 - oy;
      // The loop walks over the target and looks up where each pixel came from, which is the turn
      // in reverse. Moving source pixels forwards would leave holes. Places that fall outside the
      // old canvas read as transparent.
      const double sx = ox + dx * cs + dy * sn, sy = oy - dx * sn + dy * cs;
      out.set(x, y, c_.get(static_cast<int>(std::floor(sx)), static_cast<int>(std::floor(sy))));
    }
  // The recorded points turn forwards, opposite to the lookup above, so they land where the
  // picture did. With a tilt of 10 degrees a point 40 pixels above the pivot moves about 6.9 to
  // the right, that is, backwards.
  auto rot = [&](double& x, double& y) {
    const double dx = x - ox, dy = y - oy;
    x = ox + dx * cs - dy * sn, y = oy + dx * sn + dy * cs;
  };
  rot(faceX_, faceY_);
  rot(mouthX_, mouthY_);
  double tx = faceX_;
  rot(tx, headTopY_);
  c_ = std::move(out);
}

void Art::effects() {
  const Rgba white = kWhite;
  auto star = [&](double x, double y, int r, Rgba col) {
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    for (int i = -r; i <= r; ++i) c_.set(ix + i, iy, col), c_.set(ix, iy + i, col);
    c_.set(ix, iy, white);
  };
  const double top = headTopY_;
  switch (p_.effect) {
    case Effect::None:
      break;
    case Effect::Zzz: {
      for (int k = 0; k < 3; ++k) {
        // Three letters of 3, 4 and 5 pixels, each further right and higher. The loop draws the
        // top bar, the bottom bar and the diagonal between them at once.
        const int n = 3 + k;
        const int zx = static_cast<int>(faceX_ + 4 + k * 5), zy = static_cast<int>(top - 2 - k * 6);
        for (int i = 0; i < n; ++i)
          c_.set(zx + i, zy, white), c_.set(zx + i, zy + n - 1, white), c_.set(zx + n - 1 - i, zy + i, white);
      }
      break;
    }
    case Effect::Sparkle:
      star(faceX_ - 0.35 * S, top + 0.1 * S, 2, hsv(50, 0.7, 1.0));
      star(faceX_ + 0.5 * S, top - 0.05 * S, 2, hsv(50, 0.7, 1.0));
      star(faceX_ + 0.15 * S, top - 0.25 * S, 1, hsv(190, 0.5, 1.0));
      break;
    case Effect::Sweat: {
      const double x = faceX_ + 0.3 * S, y = top + 0.15 * S;
      c_.fillEllipse(x, y + 2, 2.2, 2.2, hsv(200, 0.6, 1.0));
      c_.set(static_cast<int>(x), static_cast<int>(y - 1), hsv(200, 0.6, 1.0));
      c_.set(static_cast<int>(x) - 1, static_cast<int>(y + 1), white);
      break;
    }
    case Effect::Stars:
      for (int i = 0; i < 3; ++i) star(faceX_ - 0.2 * S + i * 0.25 * S, top - (i % 2) * 3, 1, hsv(52, 0.9, 1.0));
      break;
    case Effect::Puff: {
      // Breath: a burst in the line's accent colour in front of the mouth.
      const Rgba col = a_.pal.accent;
      for (int i = 0; i < 3; ++i) {
        // The clouds grow as they leave the mouth. At size 20 the radii are 2.1, 3.3 and 4.5 and
        // the centres lie 2, 6.8 and 14 pixels to its left, alternating slightly up and down.
        const double r = 1.5 + i * 1.2 + S * 0.03;
        const double x = mouthX_ - 2 - i * (r + 1.5), y = mouthY_ + (i % 2 ? -1 : 1);
        c_.fillEllipse(x, y, r + 1, r + 1, ol());
        c_.fillEllipse(x, y, r, r, col);
        c_.fillEllipse(x, y, r * 0.5, r * 0.5, shade(col, 1.5));
      }
      break;
    }
    case Effect::Slash:
      for (int i = 0; i < 3; ++i) {
        const double x = mouthX_ - 4 - i * 3, y = faceY_ - 0.2 * S + i * 3;
        c_.drawLine(x, y, x - 0.2 * S, y + 0.25 * S, 1.5, white);
      }
      break;
    case Effect::Exclaim: {
      const int x = static_cast<int>(faceX_), y = static_cast<int>(top - 9);
      // The dark box, 4 by 8, is both the outline and the gap: the bar covers four rows, the fifth
      // stays dark, and the dot follows. The box ends three pixels above the recorded top of the
      // head.
      c_.fillRect(x - 1, y - 1, 4, 8, ol());
      c_.fillRect(x, y, 2, 4, hsv(0, 0.85, 1.0));
      c_.fillRect(x, y + 5, 2, 1, hsv(0, 0.85, 1.0));
      break;
    }
    case Effect::Steam:
      for (int i = 0; i < 2; ++i) c_.fillEllipse(faceX_ + 0.3 * S + i * 4, top - i * 4, 2.5, 2, withAlpha(white, 220));
      break;
  }
}

Canvas Art::draw() {
  // The front view takes precedence over the plan and handles the different plans itself.
  if (p_.front) {
    drawFront();
  } else {
    switch (a_.plan) {
      case Plan::Blob:
        drawBlob();
        break;
      case Plan::Biped:
        drawBiped();
        break;
      case Plan::Dino:
        drawDino();
        break;
      case Plan::Quadruped:
        drawQuadruped();
        break;
      case Plan::Bird:
        drawBird();
        break;
      case Plan::Bug:
        drawBug();
        break;
      case Plan::Larva:
        drawLarva();
        break;
      case Plan::Shell:
        drawShell();
        break;
      case Plan::Seal:
        drawSeal();
        break;
    }
  }
  // Tilting comes before the effects, so the symbols stay upright and unblurred while their
  // positions follow the turned head.
  tiltAll();
  effects();
  // c_ is a member, so a plain return would copy the picture. Moving it out empties this object,
  // which is why draw() may be called only once on it.
  return std::move(c_);
}

}  // namespace

// The object lives only for this expression, which is long enough for the references it holds.
// Each call starts with a clear canvas and fresh positions, so nothing carries over from one pose
// to the next.
Canvas drawCreature(const Anatomy& anatomy, const Pose& pose) { return Art(anatomy, pose).draw(); }

}  // namespace assetgen
