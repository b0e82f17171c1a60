// Body plans and palettes by evolution line. A line keeps one plan and one
// palette; each stage is larger and carries more (horns, spikes, wings).
#include <algorithm>

#include "tools/assetgen/creature.h"
#include "tools/assetgen/rng.h"

namespace assetgen {
namespace {

// Base colours of a line before they become a palette. The tables below fill it by position, so
// the six fields must keep this order: swapping two would still compile, as all are doubles.
struct Hue {
  // Hues are in degrees and may leave 0 to 360 for a while, because hsv wraps them. Saturation and
  // value run from 0 to 1.
  double h, s, v;     // body
  double ah, as, av;  // accent
};

// The switch has no default, so a compiler that checks enum switches can point out a family added
// without colours. A value that matches no case gets the neutral set after the switch.
Hue familyHue(Family f) {
  switch (f) {
    case Family::Nibbo:
      return {356, 0.72, 0.90, 38, 0.85, 1.0};
    case Family::Umbra:
      return {272, 0.50, 0.42, 182, 0.85, 1.0};
    case Family::Jellop:
      return {188, 0.60, 0.93, 222, 0.70, 0.65};
    case Family::Driftle:
      return {48, 0.38, 1.0, 204, 0.60, 0.95};
    case Family::Blobbit:
      return {296, 0.55, 0.80, 88, 0.75, 0.85};
    case Family::Seedle:
      return {104, 0.65, 0.78, 338, 0.60, 1.0};
    case Family::Dashkit:
      return {224, 0.72, 0.92, 52, 0.90, 1.0};
    case Family::Rexling:
      return {150, 0.58, 0.66, 24, 0.85, 1.0};
    case Family::Shellbur:
      return {72, 0.48, 0.70, 28, 0.60, 0.58};
    case Family::Sealpup:
      return {214, 0.20, 0.85, 222, 0.55, 0.45};
    case Family::Talonet:
      return {24, 0.58, 0.66, 44, 0.35, 1.0};
    case Family::Foxelle:
      return {22, 0.88, 1.0, 40, 0.08, 1.0};
    case Family::Larvel:
      // The darkest accent in the table, at 0.22. Times 0.8 it would give 0.176 for the second
      // accent, so makePalette lifts that one to its floor of 0.25.
      return {52, 0.85, 0.98, 260, 0.35, 0.22};
    case Family::Kittarn:
      return {322, 0.38, 0.98, 262, 0.55, 0.92};
  }
  return {0, 0.5, 0.8, 60, 0.8, 1.0};
}

// Derives all seven colours of a creature from one Hue. The stage only changes the body's
// saturation and the outline's darkness, so the forms of a line stay recognisable beside each
// other.
Palette makePalette(Hue c, int stage) {
  // Later stages are a little deeper and bolder.
  const double bold = 1.0 + 0.04 * (stage - 1);
  Palette p;
  // The boost is 4 percent for each stage after the first: saturation 0.72 becomes 0.7776 at stage
  // 3. The cap matters for strong colours, as 0.88 at stage 5 would reach 1.0208.
  p.body = hsv(c.h, std::min(1.0, c.s * bold), c.v);
  // A pale relative of the body colour. For h 356, s 0.72 and v 0.90 it gets hue 364, which hsv
  // wraps to 4, saturation 0.252 and value 0.975. Adding 0.48 keeps the belly light on dark bodies
  // too: 0.42 gives 0.711.
  p.belly = hsv(c.h + 8, c.s * 0.35, std::min(1.0, c.v * 0.55 + 0.48));
  p.accent = hsv(c.ah, c.as, c.av);
  p.accent2 = hsv(c.ah + 25, std::min(1.0, c.as * 0.9 + 0.1), std::max(0.25, c.av * 0.8));
  // Bright bodies get a slightly lighter outline and later stages a darker one. Body value 0.90 at
  // stage 1 gives 0.16 + 0.036 - 0.01 = 0.186, while any body at 0.6 or below gives 0.15.
  p.outline = hsv(c.h, std::min(1.0, c.s + 0.2), 0.16 + 0.12 * std::max(0.0, c.v - 0.6) - 0.01 * stage);
  // The eye takes the hue opposite the accent, so that it stands out: accent 38 gives 218, and 222
  // gives 42.
  p.eye = hsv(c.ah + 180 > 360 ? c.ah - 180 : c.ah + 180, 0.6, 0.35);
  p.glow = hsv(c.ah, 0.5, 1.0);
  return p;
}

// Small twists that set apart the side forms and the last stages.
Hue branchHue(std::string_view key, Hue c) {
  // The commas join the assignments into one statement, so the condition governs them all; with
  // semicolons the later ones would run for every key. Fields not named keep the family's values,
  // and as no key appears twice, at most one line applies.
  if (key == "ampheel") c.ah = 176, c.as = 0.7, c.h = 348;
  if (key == "eelsurge") c.h = 338, c.ah = 196, c.as = 0.8;
  if (key == "skyvern") c.h = 12, c.ah = 28, c.av = 0.45, c.as = 0.7;
  // Leaves the hue alone and takes out nearly all colour: at 0.16 and 0.98 the body's channels lie
  // between about 210 and 250. The belly value would come to 1.019 and is capped at 1.
  if (key == "snowkin") c.s = 0.16, c.v = 0.98, c.ah = 196, c.as = 0.55;
  if (key == "osseron") c.h = 350, c.s = 0.6, c.v = 0.62, c.ah = 44, c.as = 0.15, c.av = 0.98;
  if (key == "zenithor") c.h = 196, c.s = 0.35, c.v = 0.98, c.ah = 356, c.as = 0.85, c.av = 0.92;
  if (key == "shadeimp") c.h = 262, c.s = 0.45, c.v = 0.45, c.ah = 48, c.as = 0.9;
  if (key == "halovant") c.s = 0.22, c.ah = 48, c.as = 0.85;
  if (key == "pincerok") c.h = 268, c.ah = 24, c.as = 0.9;
  if (key == "plumette") c.h = 132, c.ah = 318, c.as = 0.55;
  if (key == "pyrowing") c.h = 88, c.s = 0.7, c.ah = 14, c.as = 0.95;
  if (key == "fangmane") c.ah = 44, c.as = 0.95;
  if (key == "blazekit") c.ah = 18, c.as = 0.95;
  if (key == "cybrodrak" || key == "paladrak") c.ah = 190, c.as = 0.9;
  if (key == "celestria") c.ah = 210, c.as = 0.5;
  if (key == "umbrastok" || key == "umbrochrom") c.ah = 300, c.as = 0.8;
  return c;
}

// The body of one key. The shadow line passes its counterpart's key here.
Anatomy bodyOf(std::string_view key, int stage) {
  // Each branch writes only some of the fields. The rest keep the values Anatomy starts with, so a
  // changed default there reaches every body that relies on it. The palette is left for anatomyFor
  // to fill.
  Anatomy a;
  a.stage = stage;
  // Stage 1 gives 18 and stage 5 gives 34. No branch below changes size or stage, so a form that
  // borrows another's body still grows by its own stage.
  a.size = 14 + 4 * stage;
  auto S = [&](Plan plan) { a.plan = plan; };

  // Dragons: blob to winged giant.
  if (key == "nibbo") {
    S(Plan::Blob);
    a.horns = Horns::Nubs;
    a.tail = Tail::Nub;
  } else if (key == "bublet") {
    S(Plan::Biped);
    // Proportions like this are written for each key and not worked out from the stage: the head
    // factor is 1.2 here and 1.1 for embrik.
    a.headSize = 1.2;
    a.arms = true;
    a.tail = Tail::Taper;
    a.tailLen = 0.5;
    a.horns = Horns::Nubs;
  } else if (key == "embrik") {
    S(Plan::Biped);
    a.headSize = 1.1;
    a.arms = true;
    a.tail = Tail::Taper;
    a.tailLen = 0.9;
    a.flameTip = true;
    a.horns = Horns::Spike;
    a.crest = Crest::Spikes;
  } else if (key == "ampheel") {
    S(Plan::Biped);
    a.headSize = 1.1;
    a.arms = true;
    a.ears = Ears::Fin;
    a.tail = Tail::Fin;
    a.pattern = Pattern::Spots;
  } else if (key == "hornax") {
    S(Plan::Biped);
    a.arms = true;
    a.horns = Horns::Curved;
    a.crest = Crest::Spikes;
    a.tail = Tail::Taper;
    a.flameTip = true;
  } else if (key == "snowkin") {
    S(Plan::Biped);
    a.bodyW = 1.25;
    a.bodyH = 1.1;
    a.arms = true;
    a.ears = Ears::Round;
    a.horns = Horns::Nubs;
    a.pattern = Pattern::Spots;
    a.tail = Tail::Nub;
  } else if (key == "eelsurge") {
    S(Plan::Seal);
    a.bodyW = 1.2;
    a.crest = Crest::Spikes;
    a.ears = Ears::Fin;
    a.tail = Tail::Fin;
    a.pattern = Pattern::Stripes;
  } else if (key == "skyvern") {
    S(Plan::Biped);
    a.bodyW = 0.9;
    // Set outright rather than left to the default, so this form stays armless even if the default
    // in Anatomy changes.
    a.arms = false;
    a.wings = Wings::Bat;
    a.wingSize = 1.3;
    a.horns = Horns::Spike;
    a.tail = Tail::Taper;
    a.tailLen = 1.3;
    a.snout = Snout::Long;
  } else if (key == "chromax") {
    S(Plan::Biped);
    a.arms = true;
    a.wings = Wings::Bat;
    a.horns = Horns::Curved;
    a.crest = Crest::Spikes;
    a.tail = Tail::Taper;
    a.flameTip = true;
    a.snout = Snout::Long;
  } else if (key == "osseron") {
    S(Plan::Biped);
    a.arms = true;
    a.horns = Horns::Curved;
    a.crest = Crest::Spikes;
    a.pattern = Pattern::Stripes;
    a.tail = Tail::Taper;
    a.snout = Snout::Long;
    a.bodyW = 1.1;
  } else if (key == "brastok") {
    S(Plan::Biped);
    a.bodyW = 1.15;
    a.arms = true;
    a.wings = Wings::Bat;
    a.wingSize = 1.2;
    a.horns = Horns::Curved;
    a.crest = Crest::Spikes;
    a.tail = Tail::Taper;
    a.tailLen = 1.2;
    a.flameTip = true;
    a.snout = Snout::Long;
    a.tusks = true;
  } else if (key == "zenithor") {
    S(Plan::Quadruped);
    a.wings = Wings::Bat;
    a.wingSize = 1.1;
    a.horns = Horns::Curved;
    a.ears = Ears::Pointed;
    a.tail = Tail::Bushy;
    a.crest = Crest::Spikes;
    a.snout = Snout::Long;
    // Runes is also the pattern that anatomyFor puts on the shadow line. This form, colossab and
    // cybrodrak carry it in their own right, so it does not by itself mark a shadow.
    a.pattern = Pattern::Runes;
  }
  // Jelly to frost wolf.
  else if (key == "jellop") {
    S(Plan::Blob);
    // Feet are a separate switch from the plan: of the Blob forms, this one and driftle turn them
    // off.
    a.feet = false;
    a.antennae = true;
    a.bodyH = 0.9;
  } else if (key == "cornip") {
    S(Plan::Blob);
    a.horns = Horns::Unicorn;
    a.ears = Ears::Pointed;
    a.tail = Tail::Nub;
  } else if (key == "furlin") {
    S(Plan::Quadruped);
    a.headSize = 1.3;
    a.ears = Ears::Long;
    a.tail = Tail::Bushy;
    a.bodyH = 1.2;
  } else if (key == "lupendo") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.snout = Snout::Long;
    a.tail = Tail::Bushy;
  } else if (key == "lycandor") {
    S(Plan::Biped);
    a.arms = true;
    a.ears = Ears::Pointed;
    a.snout = Snout::Long;
    a.tail = Tail::Bushy;
    a.crest = Crest::Spikes;
    a.bodyW = 1.1;
  } else if (key == "frostlupe") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.snout = Snout::Long;
    a.tail = Tail::Bushy;
    a.tailLen = 1.2;
    a.crest = Crest::Spikes;
    a.horns = Horns::Antler;
    a.pattern = Pattern::Stars;
  }
  // Puff to winged guardian.
  else if (key == "driftle") {
    S(Plan::Blob);
    a.feet = false;
    // Hovering does not depend on the plan. The forms that set it are a Blob, a Biped and two
    // Birds, and each of them has wings as well.
    a.hover = true;
    a.wings = Wings::Feather;
    a.wingSize = 0.6;
    a.crest = Crest::Feathers;
  } else if (key == "fluffin") {
    S(Plan::Bird);
    a.bodyW = 1.15;
    a.ears = Ears::Long;
    a.wings = Wings::Feather;
    a.wingSize = 0.7;
    a.tail = Tail::Feather;
  } else if (key == "wingpup") {
    S(Plan::Quadruped);
    a.headSize = 1.2;
    a.ears = Ears::Long;
    a.wings = Wings::Feather;
    a.tail = Tail::Thin;
  } else if (key == "glintor") {
    S(Plan::Bird);
    a.crest = Crest::Feathers;
    a.wings = Wings::Feather;
    a.wingSize = 1.2;
    a.tail = Tail::Feather;
    a.tailLen = 1.3;
    a.pattern = Pattern::Stars;
  } else if (key == "shadeimp") {
    S(Plan::Biped);
    a.arms = true;
    a.ears = Ears::Pointed;
    a.horns = Horns::Spike;
    a.wings = Wings::Bat;
    a.wingSize = 1.4;
    a.tail = Tail::Stinger;
    a.tailLen = 1.2;
    a.hover = true;
  } else if (key == "halovant") {
    S(Plan::Bird);
    a.halo = true;
    a.crest = Crest::Feathers;
    a.wings = Wings::Feather;
    a.wingSize = 1.4;
    a.tail = Tail::Feather;
    a.tailLen = 1.4;
    a.hover = true;
  }
  // Blob to giant beetle.
  else if (key == "blobbit") {
    S(Plan::Blob);
    a.antennae = true;
    a.bodyW = 1.1;
  } else if (key == "doughlet") {
    S(Plan::Blob);
    a.antennae = true;
    a.bodyW = 1.35;
    a.bodyH = 0.85;
    a.pattern = Pattern::Spots;
  } else if (key == "beetlix") {
    S(Plan::Bug);
    // Every Bug branch sets its leg pairs itself, so a new Bug form has to do so too or it gets
    // the default.
    a.legPairs = 3;
    a.horns = Horns::Beetle;
    a.antennae = true;
  } else if (key == "scarabor") {
    S(Plan::Bug);
    a.legPairs = 3;
    a.horns = Horns::Beetle;
    a.pattern = Pattern::Spots;
    a.bodyH = 1.1;
  } else if (key == "pincerok") {
    S(Plan::Bug);
    a.legPairs = 3;
    a.pincers = true;
    a.antennae = true;
    a.pattern = Pattern::Stripes;
  } else if (key == "titanscar") {
    S(Plan::Bug);
    a.legPairs = 3;
    a.horns = Horns::Antler;
    a.pattern = Pattern::Stripes;
    a.bodyH = 1.15;
  } else if (key == "colossab") {
    S(Plan::Bug);
    a.legPairs = 3;
    a.horns = Horns::Beetle;
    a.crest = Crest::Spikes;
    a.bodyH = 1.25;
    a.bodyW = 1.1;
    a.pattern = Pattern::Runes;
  }
  // Seed to flower lion, with a feathered side line.
  else if (key == "seedle") {
    S(Plan::Blob);
    a.crest = Crest::Leaves;
    a.bodyH = 1.05;
  } else if (key == "sproutik") {
    S(Plan::Biped);
    a.headSize = 1.2;
    a.arms = true;
    a.crest = Crest::Leaves;
  } else if (key == "frondi") {
    S(Plan::Quadruped);
    a.headSize = 1.2;
    // The mane, round ears and thin tail come back in pridor and fangmane, which keeps the three
    // alike. Pridor adds the long snout, and fangmane also tusks, spots and a wider body.
    a.crest = Crest::Mane;
    a.ears = Ears::Round;
    a.tail = Tail::Thin;
  } else if (key == "plumette") {
    S(Plan::Bird);
    a.crest = Crest::Leaves;
    a.wings = Wings::Feather;
    a.tail = Tail::Feather;
    a.tailLen = 1.4;
    a.bodyH = 1.15;
  } else if (key == "pridor") {
    S(Plan::Quadruped);
    a.crest = Crest::Mane;
    a.ears = Ears::Round;
    a.tail = Tail::Thin;
    a.snout = Snout::Long;
  } else if (key == "pyrowing") {
    S(Plan::Bird);
    a.crest = Crest::Flame;
    a.wings = Wings::Feather;
    a.wingSize = 1.4;
    a.tail = Tail::Feather;
    a.tailLen = 1.4;
    a.hover = true;
  } else if (key == "fangmane") {
    S(Plan::Quadruped);
    a.crest = Crest::Mane;
    a.ears = Ears::Round;
    a.tail = Tail::Thin;
    a.snout = Snout::Long;
    a.tusks = true;
    a.bodyW = 1.1;
    a.pattern = Pattern::Spots;
  }
  // Cobalt fox kit to blaze fox.
  else if (key == "dashkit") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.tail = Tail::Bushy;
    a.pattern = Pattern::Stripes;
    a.headSize = 1.15;
  } else if (key == "blazekit") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.tail = Tail::Bushy;
    a.tailLen = 1.3;
    a.flameTip = true;
    a.crest = Crest::Flame;
    a.pattern = Pattern::Stripes;
    a.snout = Snout::Long;
  }
  // Little rex to armoured tyrant.
  else if (key == "rexling") {
    S(Plan::Dino);
    a.arms = true;
    a.headSize = 1.15;
  } else if (key == "clawdrak") {
    S(Plan::Dino);
    a.arms = true;
    a.crest = Crest::Spikes;
  } else if (key == "cybrodrak") {
    S(Plan::Dino);
    a.arms = true;
    a.crest = Crest::Spikes;
    a.horns = Horns::Spike;
    a.pattern = Pattern::Runes;
  } else if (key == "paladrak") {
    S(Plan::Dino);
    a.arms = true;
    a.crest = Crest::Spikes;
    a.horns = Horns::Curved;
    a.pattern = Pattern::Stripes;
    a.bodyH = 1.15;
  }
  // Turtle to spiked shell.
  else if (key == "shellbur") {
    // Nothing but the plan is chosen here, so everything else about this body rests on the
    // defaults in Anatomy.
    S(Plan::Shell);
  } else if (key == "borrik") {
    S(Plan::Shell);
    a.crest = Crest::Spikes;
    a.horns = Horns::Nubs;
  }
  // Seal to walrus.
  else if (key == "sealpup") {
    S(Plan::Seal);
    a.tail = Tail::Fin;
  } else if (key == "narwhok") {
    S(Plan::Seal);
    a.tail = Tail::Fin;
    a.horns = Horns::Unicorn;
    a.pattern = Pattern::Spots;
  } else if (key == "tuskhamm") {
    S(Plan::Seal);
    a.tail = Tail::Fin;
    a.tusks = true;
    a.bodyH = 1.2;
    a.bodyW = 1.1;
  }
  // Hawk to gryphon.
  else if (key == "talonet") {
    S(Plan::Bird);
    a.crest = Crest::Feathers;
    a.wings = Wings::Feather;
    a.tail = Tail::Feather;
  } else if (key == "gryphet") {
    S(Plan::Quadruped);
    // The beak has to be asked for because the plan is Quadruped; talonet, on the Bird plan, names
    // no snout.
    a.snout = Snout::Beak;
    a.crest = Crest::Feathers;
    a.wings = Wings::Feather;
    a.tail = Tail::Thin;
  }
  // Fox to fire fox.
  else if (key == "foxelle") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.snout = Snout::Long;
    a.tail = Tail::Bushy;
    a.tailLen = 1.2;
  } else if (key == "vulpira") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.snout = Snout::Long;
    a.tail = Tail::Bushy;
    a.tailLen = 1.4;
    a.crest = Crest::Flame;
    a.flameTip = true;
  }
  // Larva to wasp.
  else if (key == "larvel") {
    S(Plan::Larva);
    a.antennae = true;
    a.pattern = Pattern::Stripes;
  } else if (key == "wasprix") {
    S(Plan::Bug);
    a.legPairs = 3;
    a.antennae = true;
    a.wings = Wings::Insect;
    a.tail = Tail::Stinger;
    a.pattern = Pattern::Stripes;
  }
  // Cat to starry winged cat.
  else if (key == "kittarn") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.tail = Tail::Thin;
    a.tailLen = 1.2;
    a.pattern = Pattern::Stripes;
  } else if (key == "celestria") {
    S(Plan::Quadruped);
    a.ears = Ears::Pointed;
    a.tail = Tail::Thin;
    a.tailLen = 1.3;
    a.wings = Wings::Feather;
    a.pattern = Pattern::Stars;
    a.halo = true;
  }
  // A key that matches no branch also ends here, without an error, and carries only stage, size
  // and defaults. A misspelt or newly added key therefore shows up as a plain body and not as a
  // failure.
  return a;
}

}  // namespace

// Joins shape and colour into one finished description. The shape comes from bodyOf, the colours
// from familyHue, then branchHue, then a small shift, and makePalette turns the result into the
// palette. The shadow line's pattern has to be set last, since bodyOf may have chosen another one.
Anatomy anatomyFor(const SpeciesInfo& species) {
  // An empty shapeOf means the species has a body of its own; otherwise the named counterpart's
  // branch is used.
  const std::string_view shapeKey = species.shapeOf.empty() ? species.key : species.shapeOf;
  Anatomy a = bodyOf(shapeKey, species.stage);
  // The twist goes by the species' own key, not by shapeKey. A form that borrows eelsurge's body
  // thus does not take over its hue of 338.
  Hue hue = branchHue(species.key, familyHue(species.family));
  // A touch of per-species variety that stays close to the line's colours.
  Rng rng(species.key);
  // This must follow branchHue, which assigns some hues outright and would wipe out an earlier
  // shift. Only the body hue moves, so body, belly and outline shift together while the accents
  // stay put. A result such as 361 or -5 is fine, as hsv wraps it.
  hue.h += rng.range(-5, 5);
  a.pal = makePalette(hue, species.stage);
  // The shadow line marks its bodies with glowing runes instead of the
  // counterpart's own markings; the outline stays the same.
  if (species.family == Family::Umbra) a.pattern = Pattern::Runes;
  return a;
}

}  // namespace assetgen
