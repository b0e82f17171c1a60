// How each named pose bends the creature.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "tools/assetgen/creature.h"

namespace assetgen {
namespace {
constexpr double kPi = 3.14159265358979323846;

// substr cuts its count to the text's length, so a name shorter than the prefix simply compares
// unequal.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
}  // namespace

// Matches the name without regard to case, some poses by prefix and others only as a whole, then
// sets just the fields that pose changes. Everything else keeps Pose's own defaults, which is also
// the result for an empty or unmatched name such as "sleeping2".
Pose poseFor(std::string_view name) {
  Pose p;
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const char last = lower.empty() ? '1' : lower.back();
  // Only the last character counts as the frame number: "walking3" gives 3, while a name ending in
  // a letter or in 0, such as "attack10", gives 1.
  const int n = (last >= '1' && last <= '9') ? last - '0' : 1;

  if (startsWith(lower, "standing")) {
    if (n == 2) p.bob = 1, p.wingsUp = 0.35, p.tailWag = 0.4;
    if (n == 3) p.eyes = Eyes::Blink, p.tailWag = -0.4, p.headDrop = 0.5;
  } else if (startsWith(lower, "walking")) {
    p.strideAmp = 1;
    // Frames 1 and 2 are the two widest strides; 3 and 4 pass between them.
    static const double phases[] = {kPi / 2, 3 * kPi / 2, kPi, 0};
    // n can be as high as 9 but the table has four entries, so later frames reuse the fourth.
    p.stride = phases[std::min(n, 4) - 1];
    p.bob = (n == 2 || n == 4) ? 1 : 0;
    p.wingsUp = (n % 2) ? 0.6 : -0.4;
    p.tailWag = (n % 2) ? 0.5 : -0.5;
  } else if (startsWith(lower, "eating")) {
    p.mouth = n == 1 ? Mouth::Wide : Mouth::Chew;
    p.headDrop = n == 1 ? 2 : 1;
    p.lean = n == 1 ? 1.5 : 0.5;
    p.eyes = n == 1 ? Eyes::Open : Eyes::Happy;
  } else if (lower == "happy") {
    p.jump = 5, p.eyes = Eyes::Happy, p.mouth = Mouth::Open, p.armsUp = 1, p.wingsUp = 1;
    p.tailWag = 1, p.effect = Effect::Sparkle;
  } else if (lower == "pooping") {
    p.squat = 1, p.bob = 1, p.eyes = Eyes::Strain, p.mouth = Mouth::Closed, p.effect = Effect::Sweat;
    p.tailWag = 1;
  } else if (startsWith(lower, "refuse")) {
    p.lookAway = true, p.mouth = Mouth::Frown, p.lean = -1.5;
    p.eyes = n == 2 ? Eyes::Closed : Eyes::Angry;
    if (n == 2) p.effect = Effect::Steam, p.tailWag = -1;
  } else if (lower == "sleeping") {
    p.lying = true, p.eyes = Eyes::Closed, p.mouth = Mouth::Closed, p.effect = Effect::Zzz;
    p.wingsUp = -1, p.tailWag = -0.5;
  } else if (startsWith(lower, "wounded")) {
    p.eyes = Eyes::Cross, p.mouth = Mouth::Frown, p.effect = Effect::Stars;
    p.tilt = n == 2 ? -9 : 11;
    if (n == 2) p.squat = 0.5;
    // Must follow the tilt choice above, which gives frame 3 a tilt of 11 that a lying body has to
    // lose.
    if (n == 3) p.lying = true, p.tilt = 0;
    p.wingsUp = -1;
  } else if (startsWith(lower, "attack")) {
    p.eyes = Eyes::Angry, p.mouth = Mouth::Teeth, p.armsUp = 0.6;
    static const double leans[] = {3, 5, 4, 6, 6};
    p.lean = leans[std::min(n, 5) - 1];
    // Unlike the lean, the tilt is not capped by a table: frame 1 gives -5 and frame 5 gives -9.
    p.tilt = -4 - n;
    p.wingsUp = (n % 2) ? 1 : -0.6;
    p.tailWag = (n % 2) ? -1 : 1;
    // Replaces the bared teeth set for every attack frame above, so it has to come later.
    if (n == 2 || n == 4) p.mouth = Mouth::Wide, p.effect = Effect::Puff;
    if (n == 3 || n == 5) p.jump = n == 5 ? 5 : 3, p.effect = Effect::Slash;
  } else if (lower == "faceforward") {
    p.front = true;
  } else if (lower == "misc") {
    p.eyes = Eyes::Wide, p.mouth = Mouth::Small, p.squat = 0.6, p.effect = Effect::Exclaim, p.wingsUp = 0.5;
  } else if (lower == "picture 9") {
    p.eyes = Eyes::Blink, p.tailWag = 0.8, p.bob = 0.5;
  }
  return p;
}

}  // namespace assetgen
