/*
 * Builds the animation lists of creatures, eggs, dropping and food, stored under keys ending in
 * "SequenceData". Most lists start from pose names, turned into frame numbers through a sheet
 * module or the grid pose table, so they follow a sheet whose frames are reordered; a few are
 * written as frame numbers and do not. fillSequenceData drives it all and puts each result into
 * the caller's map. The templates and rows are function-local statics, built on first use and only
 * read afterwards, while the sheet modules must already be loaded when the fill runs.
 */
#include "species/sequences.h"

#include <array>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "species/data/sheet_layouts.h"
#include "species/sheet_registry.h"

namespace species {
namespace {

using Poses = std::vector<std::string_view>;

// The eight sequences of a creature, with the poses of the module template.
struct TemplateSequence {
  std::string_view name;
  // Each pose listed here stands for one frame, in this order, unlike the slots of
  // GridSlotSequence, where poses are alternatives.
  Poses poses;
  // Milliseconds for one whole pass, not for a frame, so an override with more poses plays them
  // faster.
  double time;
  int loopCount;  // 0: endless
};

// The order of these rows is the order of the sequences in a module species' list. A row added
// here reaches all the module species at once, but the grid, egg and numbered lists need their
// own.
const std::vector<TemplateSequence>& creatureTemplate() {
  static const std::vector<TemplateSequence> rows = {
      {"standing", {"standing1", "standing2"}, 1000, 0},
      {"happy", {"standing1", "happy"}, 1000, 3},
      {"walking", {"walking1", "walking2"}, 1000, 0},
      {"eating", {"eating2", "eating1"}, 1000, 0},
      {"pooping", {"pooping"}, 1000, 0},
      {"refuse", {"refuse1", "refuse2"}, 1000, 3},
      {"attack", {"attack1", "attack2"}, 1000, 1},
      {"wounded", {"wounded", "standing1"}, 1500, 0},
  };
  return rows;
}

struct PoseOverride {
  // Has to equal a template name exactly; an override under any other name is never picked up.
  std::string_view sequence;
  // Replaces the template's poses as a whole and may be longer or shorter. Time and loop count
  // cannot be overridden: brastok's five attack poses share the same 1000 ms pass that the
  // template gives to two.
  Poses poses;
};

struct ModuleSpecies {
  // Used both to find the sheet module and to build the list's key in the map.
  std::string_view key;
  std::vector<PoseOverride> overrides;  // sequences whose poses differ from the template
};

// The 40 species with a packed sheet. Marked rows are sequences whose
// template poses the module does not hold; they show poses it has.
const std::vector<ModuleSpecies>& moduleSpecies() {
  // Only differences are listed: glintor changes eating and attack and takes the other six
  // sequences from the template, while dashkit takes all eight. A pose may be repeated, as in
  // celestria's wounded, which shows standing1 in both frames.
  static const std::vector<ModuleSpecies> rows = {
      {"ampheel", {{"attack", {"eating2", "happy"}}}},  // chosen: no attack poses
      {"blazekit",
       {{"walking", {"walking1", "walking2", "walking3", "walking4"}},
        {"eating", {"eating1", "eating2"}},
        {"attack", {"refuse2", "eating1", "attack1", "attack2"}}}},
      {"borrik",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"attack1", "standing1"}}}},
      {"brastok",
       {{"happy", {"standing1", "walking1"}},  // chosen: no "happy" pose
        {"eating", {"eating2", "refuse1"}},
        {"pooping", {"wounded"}},  // chosen: no "pooping" pose
        {"attack", {"attack1", "attack2", "attack3", "attack4", "attack5"}}}},
      {"celestria",
       {{"walking", {"standing1", "standing2"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"standing2", "standing1"}},
        {"attack", {"attack1", "standing1"}},
        {"wounded", {"standing1", "standing1"}}}},
      {"chromax", {{"attack", {"happy", "eating2"}}}},
      {"clawdrak",
       {{"standing", {"standing1", "eating2"}},
        {"pooping", {"wounded"}},  // chosen: no "pooping" pose
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"attack1", "attack2", "attack3"}}}},
      {"colossab", {{"attack", {"eating2", "happy"}}}},  // chosen: no attack poses
      {"cybrodrak",
       {{"happy", {"standing1", "eating1"}},  // chosen: no "happy" pose
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"attack1", "attack2", "attack3", "attack4"}}}},
      {"dashkit", {}},
      {"eelsurge", {{"attack", {"happy", "eating2"}}}},
      {"fangmane", {{"attack", {"eating2", "happy"}}}},  // chosen: no attack poses
      {"foxelle",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"standing1"}},
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"attack", "standing1"}}}},
      {"frostlupe",
       {{"happy", {"standing1", "eating1"}},
        {"refuse", {"standing1", "wounded"}},
        {"attack", {"standing1", "attack"}}}},
      {"glintor", {{"eating", {"eating1", "eating2"}}, {"attack", {"standing1", "happy"}}}},
      {"gryphet",
       {{"happy", {"standing1", "standing2"}},
        {"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"refuse1", "standing1"}},
        {"attack", {"attack1", "standing1"}},
        {"wounded", {"standing1", "standing1"}}}},
      {"hornax", {{"eating", {"eating1", "eating2"}}, {"attack", {"eating2", "happy"}}}},
      {"kittarn",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"wounded3"}},
        {"attack", {"wounded2", "wounded3"}}}},
      {"larvel",
       {{"happy", {"standing1", "eating1"}},
        {"walking", {"standing2", "walking1"}},
        {"eating", {"eating1", "eating2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"refuse", "standing1"}}}},
      {"lupendo", {{"eating", {"eating1", "eating2"}}, {"attack", {"eating2", "happy"}}}},
      {"narwhok",
       {{"happy", {"standing1", "standing2"}},
        {"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"wounded"}},
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"walking1", "walking3"}}}},
      {"osseron", {{"attack", {"eating2", "happy"}}}},
      {"paladrak",
       {{"happy", {"standing1", "eating1"}},  // chosen: no "happy" pose
        {"refuse", {"refuse", "standing1"}},
        {"attack", {"attack1", "attack2", "attack3"}}}},
      {"pincerok", {{"attack", {"eating2", "happy"}}}},
      {"pridor", {{"attack", {"wounded", "happy"}}}},
      {"pyrowing", {{"attack", {"eating1", "walking1"}}}},
      {"rexling", {{"eating", {"eating1", "eating2"}}, {"refuse", {"refuse", "standing1"}}}},
      {"scarabor", {{"attack", {"eating2", "happy"}}}},
      {"sealpup",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"eating1", "eating2"}},
        {"pooping", {"wounded"}},
        {"attack", {"wounded2", "eating2"}}}},
      {"shadeimp", {{"attack", {"sleeping", "happy"}}}},
      {"shellbur",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"wounded"}},
        {"refuse", {"standing2", "standing1"}},
        {"attack", {"standing1", "happy"}}}},
      {"skyvern",
       {{"standing", {"standing2", "walking1"}},
        {"attack", {"standing1", "eating2"}},
        {"wounded", {"wounded", "standing2"}}}},
      {"snowkin", {{"attack", {"standing1", "misc"}}}},
      {"talonet",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "refuse2"}},
        {"pooping", {"wounded"}},
        {"attack", {"walking3", "walking4"}}}},
      {"titanscar", {{"attack", {"eating1", "eating2"}}}},
      {"tuskhamm",
       {{"happy", {"standing1", "standing2"}},
        {"walking", {"standing1", "standing2"}},
        {"eating", {"standing1", "standing2"}},
        {"refuse", {"refuse", "standing1"}}}},
      {"umbrastok",
       {{"happy", {"standing1", "refuse2"}},
        {"eating", {"eating1", "refuse1"}},
        {"pooping", {"wounded"}},
        {"attack", {"attack1", "attack2", "attack3", "attack5"}}}},
      {"vulpira",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"attack1", "standing1"}}}},
      {"wasprix",
       {{"walking", {"walking2", "walking1"}},
        {"eating", {"standing1", "standing2"}},
        {"pooping", {"attack1"}},
        {"refuse", {"attack1", "standing1"}}}},
      {"zenithor",
       {{"pooping", {"wounded"}}, {"attack", {"attack1", "attack2", "attack3", "attack4", "attack5"}}}},
  };
  return rows;
}

// The first override with the sequence's name wins. The result refers into the static tables, so
// both arguments must come from them or outlive its use.
const Poses& posesFor(const ModuleSpecies& species, const TemplateSequence& sequence) {
  for (const PoseOverride& o : species.overrides)
    if (o.sequence == sequence.name) return o.poses;
  return sequence.poses;
}

// Gives one sequence for each template row, in template order, whatever poses the module holds.
SequenceList moduleList(const SheetModule& module, const ModuleSpecies& species) {
  SequenceList list;
  list.reserve(creatureTemplate().size());
  for (const TemplateSequence& sequence : creatureTemplate()) {
    AnimationSequence out{std::string(sequence.name), {}, sequence.time, sequence.loopCount};
    // A pose the module lacks is left out without a message, so the sequence gets shorter: with
    // one of two poses missing it keeps a single frame.
    for (std::string_view pose : posesFor(species, sequence))
      if (auto frame = module.getFrameIndex(pose)) out.frames.push_back(*frame);
    // Added even when no pose was found, so a lookup by name still succeeds.
    list.push_back(std::move(out));
  }
  return list;
}

// Lists given by frame number, with their own times where they differ.
struct NumberedSequence {
  std::string_view name;
  // Counted from 1 and taken as written. Nothing here checks them against the sheet, so reordering
  // its frames means editing these numbers by hand.
  std::vector<int> frames;
  double time;
  int loopCount;
};

SequenceList numberedList(const std::vector<NumberedSequence>& rows) {
  SequenceList list;
  list.reserve(rows.size());
  for (const NumberedSequence& r : rows) list.push_back({std::string(r.name), r.frames, r.time, r.loopCount});
  return list;
}

// Differs from the creature template in more than frames: pooping plays once over 2000 ms instead
// of endlessly, and wounded takes 1000 ms rather than 1500. The lookups give this list to umbrik
// too, so a change shows on both.
const SequenceList& embrikList() {
  static const SequenceList list = numberedList({
      {"standing", {8, 7}, 1000, 0},
      {"happy", {4, 8}, 1000, 3},
      {"walking", {9, 10}, 1000, 0},
      {"eating", {2, 1}, 1000, 0},
      {"pooping", {6}, 2000, 1},
      {"refuse", {12, 8}, 1000, 3},
      {"attack", {6, 1}, 1000, 1},
      {"wounded", {13, 8}, 1000, 0},
  });
  return list;
}

// Frame 5 opens standing, happy and refuse and closes wounded, so moving that picture in the sheet
// touches four sequences. umbnibbo reads this list as well.
const SequenceList& nibboList() {
  static const SequenceList list = numberedList({
      {"standing", {5, 4}, 1000, 0},
      {"happy", {5, 10}, 1000, 3},
      {"walking", {3, 2}, 1000, 0},
      {"eating", {11, 12}, 1000, 0},
      {"pooping", {7}, 1000, 0},
      {"refuse", {5, 8}, 1000, 3},
      {"attack", {2, 7}, 1000, 1},
      {"wounded", {1, 5}, 1000, 0},
  });
  return list;
}

// Times and loop counts equal those of the creature template; only the frames are given by number.
const SequenceList& sproutikList() {
  static const SequenceList list = numberedList({
      {"standing", {2, 1}, 1000, 0},
      {"happy", {2, 7}, 1000, 3},
      {"walking", {3, 4}, 1000, 0},
      {"eating", {6, 5}, 1000, 0},
      {"pooping", {8}, 1000, 0},
      {"refuse", {10, 11}, 1000, 3},
      {"attack", {5, 8}, 1000, 1},
      {"wounded", {9, 2}, 1500, 0},
  });
  return list;
}

// The grid species whose lists are ours: the template, where each slot takes
// the first pose of its choices that the sheet shows, so a sheet without a
// second attack or walking pose still answers every name.
struct GridSlotSequence {
  std::string_view name;
  // One inner list for each frame of the sequence, its poses in order of preference; at most one
  // of them is used.
  std::vector<Poses> slots;
  double time;
  int loopCount;
};

const std::vector<GridSlotSequence>& gridTemplate() {
  // On a sheet without refuse1 and refuse2, refuse shows wounded and then standing1. A slot with a
  // single choice has no substitute: without attack1 that slot is dropped, and attack keeps just
  // its second frame.
  static const std::vector<GridSlotSequence> rows = {
      {"standing", {{"standing1"}, {"standing2"}}, 1000, 0},
      {"happy", {{"standing1"}, {"happy", "standing2"}}, 1000, 3},
      {"walking", {{"walking1", "standing1"}, {"walking2", "standing2"}}, 1000, 0},
      {"eating", {{"eating2", "standing1"}, {"eating1", "standing2"}}, 1000, 0},
      {"pooping", {{"pooping", "wounded"}}, 1000, 0},
      {"refuse", {{"refuse1", "wounded"}, {"refuse2", "standing1"}}, 1000, 3},
      {"attack", {{"attack1"}, {"attack2", "standing1"}}, 1000, 1},
      {"wounded", {{"wounded"}, {"standing1"}}, 1500, 0},
  };
  return rows;
}

// Each key is also the stem of its grid record, as in "bubletSpriteOptions". The size is written
// out, so change it together with the list: a size too large would leave empty keys at the end,
// and fillSequenceData would store a list for them.
constexpr std::array<std::string_view, 15> kOwnGridSpecies{
    "beetlix", "blobbit", "bublet", "cornip", "doughlet", "driftle", "fluffin", "frondi",
    "furlin",  "halovant", "jellop", "lycandor", "plumette", "seedle", "wingpup",
};

// Takes the full record name, with "SpriteOptions", not the species key. Like moduleList it gives
// one sequence for each row, in row order.
SequenceList gridList(std::string_view recordName, const std::vector<GridSlotSequence>& rows) {
  SequenceList list;
  list.reserve(rows.size());
  for (const GridSlotSequence& r : rows) {
    AnimationSequence out{std::string(r.name), {}, r.time, r.loopCount};
    for (const Poses& choices : r.slots)
      for (std::string_view pose : choices)
        if (int frame = data::gridFrameOf(recordName, pose); frame > 0) {
          out.frames.push_back(frame);
          // Leaves only the loop over the choices, so the next slot is still filled. Without it,
          // happy on a sheet that has standing1, happy and standing2 would get three frames
          // instead of two.
          break;
        }
    list.push_back(std::move(out));
  }
  return list;
}

// An egg sits, wobbles when cared for, and cracks open once when it hatches.
const std::vector<GridSlotSequence>& eggTemplate() {
  // Carries the eight creature names plus hatching, so a creature sequence set by name is found on
  // an egg too. Slots have one choice each, so a pose the sheet lacks is simply dropped. Hatching
  // spreads its five poses over a single pass of 2500 ms.
  static const std::vector<GridSlotSequence> rows = {
      {"standing", {{"standing1"}, {"standing2"}}, 1000, 0},
      {"hatching", {{"hatching1"}, {"hatching2"}, {"hatching3"}, {"hatching4"}, {"hatching5"}}, 2500, 1},
      {"walking", {{"standing1"}, {"standing2"}}, 1000, 0},
      {"eating", {{"standing2"}, {"standing1"}}, 1000, 0},
      {"pooping", {{"standing1"}}, 1000, 0},
      {"happy", {{"standing1"}, {"hatching1"}}, 1000, 3},
      {"refuse", {{"hatching1"}, {"standing1"}}, 1000, 3},
      {"attack", {{"standing1"}, {"standing2"}}, 1000, 1},
      {"wounded", {{"standing2"}, {"standing1"}}, 1500, 0},
  };
  return rows;
}

// Must build the same key as listOfOwner in the lookups, which answers a key it cannot find with
// an empty list and no message.
std::string listKey(std::string_view owner) { return std::string(owner) + "SequenceData"; }

}  // namespace

// Writes over existing entries instead of clearing the map first. sequenceDataFor hands out
// references into it, and std::map keeps those valid when an entry is assigned to, whereas a clear
// would end them. The keys written here are all different, so the order of the steps does not
// affect the result.
void fillSequenceData(SequenceMap& sequenceData) {
  for (const ModuleSpecies& species : moduleSpecies()) {
    const SheetModule* module = ownSheetModule(species.key);
    if (!module) {
      // Every key of this table has a module; without one it still answers
      // every name, with empty sequences that select harmlessly.
      engine::print("no sheet module for " + std::string(species.key));
      sequenceData.insert_or_assign(listKey(species.key), moduleList(SheetModule(), species));
      // Only this species goes without frames; the rest of the table is still filled.
      continue;
    }
    sequenceData.insert_or_assign(listKey(species.key), moduleList(*module, species));
  }

  // These three are copied from their static lists, so each build puts the same content back into
  // the map.
  sequenceData.insert_or_assign("embrikSequenceData", embrikList());
  sequenceData.insert_or_assign("nibboSequenceData", nibboList());
  sequenceData.insert_or_assign("sproutikSequenceData", sproutikList());
  for (std::string_view key : kOwnGridSpecies)
    sequenceData.insert_or_assign(listKey(key), gridList(std::string(key) + "SpriteOptions", gridTemplate()));

  // One list serves the plain eggs, whose keys the lookups turn into "egg". seedleEgg has its own
  // because its frame numbers come from its own grid record, although the template is the same.
  sequenceData.insert_or_assign("eggSequenceData", gridList("eggSpriteOptions", eggTemplate()));
  sequenceData.insert_or_assign("seedleEggSequenceData", gridList("seedleEggSpriteOptions", eggTemplate()));

  // The dropping and food lists hold a single sequence each, with frames given by number. This one
  // repeats its two frames endlessly, a pass taking 3333.33 ms.
  sequenceData.insert_or_assign("poopSequenceData", SequenceList{{"poop", {1, 2}, 3333.33, 0}});
  // Four frames over 4000 ms, played through once and then ended; pizza runs the same way.
  sequenceData.insert_or_assign("appleSequenceData", SequenceList{{"apple", {1, 2, 3, 4}, 4000, 1}});
  sequenceData.insert_or_assign("pizzaSequenceData", SequenceList{{"pizza", {1, 2, 3, 4}, 4000, 1}});
}

}  // namespace species
