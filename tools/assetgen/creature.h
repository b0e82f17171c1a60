// Procedural pixel creatures: a body plan with its parts (Anatomy), a pose,
// and the renderer that draws one pose of one creature on a small pixel grid.
#pragma once

#include <string_view>

#include "tools/assetgen/canvas.h"
#include "tools/assetgen/species_table.h"

namespace assetgen {

// Size of the pixel grid every creature pose is drawn on; the creature stands
// on kGroundY, centred on kCentreX.
constexpr int kArtWidth = 128;
constexpr int kArtHeight = 112;
constexpr double kGroundY = 100;
constexpr double kCentreX = 64;

enum class Plan { Blob, Biped, Dino, Quadruped, Bird, Bug, Larva, Shell, Seal };
enum class Snout { Round, Long, Beak };
enum class Ears { None, Pointed, Round, Long, Fin };
enum class Horns { None, Nubs, Spike, Curved, Antler, Unicorn, Beetle };
enum class Wings { None, Bat, Feather, Insect };
enum class Tail { None, Nub, Taper, Bushy, Thin, Feather, Fin, Stinger };
enum class Crest { None, Spikes, Leaves, Feathers, Flame, Mane };
enum class Pattern { None, Spots, Stripes, Stars, Runes };

struct Palette {
  Rgba body, belly, accent, accent2, outline, eye, glow;
};

struct Anatomy {
  Plan plan = Plan::Blob;
  double size = 20;  // body height unit, grows with the stage
  double bodyW = 1, bodyH = 1, headSize = 1;
  Snout snout = Snout::Round;
  Ears ears = Ears::None;
  Horns horns = Horns::None;
  Wings wings = Wings::None;
  double wingSize = 1;
  Tail tail = Tail::None;
  double tailLen = 1;
  Crest crest = Crest::None;
  Pattern pattern = Pattern::None;
  bool arms = false, tusks = false, antennae = false, pincers = false, halo = false;
  bool flameTip = false;  // a flame on the tail's tip
  bool hover = false;     // floats a little above the ground
  bool feet = true;       // blobs: little feet
  int legPairs = 2;       // bugs have three
  int stage = 1;
  Palette pal;
};

enum class Eyes { Open, Happy, Closed, Cross, Strain, Wide, Angry, Blink };
enum class Mouth { Smile, Closed, Open, Wide, Frown, Teeth, Chew, Small };
enum class Effect { None, Zzz, Sparkle, Sweat, Stars, Puff, Slash, Exclaim, Steam };

struct Pose {
  double bob = 0;        // upper body sinks (breathing)
  double jump = 0;       // whole creature rises
  double squat = 0;      // 0..1, legs fold
  double lean = 0;       // upper body moves forward
  double headDrop = 0;   // head lowers
  double tilt = 0;       // degrees, whole creature, positive leans back
  double stride = 0;     // walking phase (radians)
  double strideAmp = 0;  // 0 = standing still
  double armsUp = 0;     // 0..1
  double wingsUp = 0;    // -1..1
  double tailWag = 0;    // -1..1
  Eyes eyes = Eyes::Open;
  Mouth mouth = Mouth::Smile;
  Effect effect = Effect::None;
  bool lookAway = false;  // head turned back, away from the viewer's side
  bool front = false;     // facing the viewer
  bool lying = false;     // lying down
};

Anatomy anatomyFor(const SpeciesInfo& species);
// A pose by its sheet name ("standing1", "walking2", "attack3", "Picture 9" ...).
Pose poseFor(std::string_view poseName);
// One pose of one creature on a kArtWidth x kArtHeight transparent grid.
Canvas drawCreature(const Anatomy& anatomy, const Pose& pose);

}  // namespace assetgen
