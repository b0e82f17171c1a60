// The frame layouts of the creature, egg, dropping and food sheets.
#include "species/data/sheet_layouts.h"

#include <algorithm>
#include <map>
#include <string>

namespace species::data {

// Each row lists exactly as many poses as it has frames: borrik has 8 of both, zenithor 15. A row
// without trimmed frames has 0 x 0 as its untrimmed size, as ampheel does, while snowkin, with 1
// trimmed frame of 14, gives 400 x 437. Pose names are not uniform: borrik has "refuse" where
// blazekit has "refuse1" and "refuse2", foxelle has "attack" where borrik has "attack1", and both
// "misc" and "MISC" occur. Code that asks for a pose by name must therefore allow for a sheet that
// lacks it.
const std::vector<ModuleLayout>& moduleLayouts() {
  // key, frames, content width x height, trimmed frames, untrimmed size, poses
  static const std::vector<ModuleLayout> layouts = {
    {"ampheel", 14, 496, 1490, 0, 0, 0, {"eating1", "eating2", "faceForward", "happy", "misc", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking2", "walking1", "wounded"}},
    {"blazekit", 15, 1450, 798, 0, 0, 0, {"attack1", "attack2", "eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "walking3", "walking4", "wounded"}},
    {"borrik", 8, 494, 466, 8, 188, 168, {"attack1", "happy", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"brastok", 14, 1440, 908, 14, 384, 366, {"attack1", "attack2", "attack3", "attack4", "attack5", "eating1", "eating2", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"celestria", 4, 673, 755, 3, 372, 378, {"attack1", "happy", "standing1", "standing2"}},
    {"chromax", 11, 1477, 998, 11, 393, 407, {"eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"clawdrak", 12, 1324, 786, 0, 0, 0, {"attack1", "attack2", "attack3", "eating1", "eating2", "happy", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"colossab", 14, 1008, 1462, 0, 0, 0, {"eating1", "eating2", "faceForward", "happy", "misc", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"cybrodrak", 13, 1625, 774, 0, 0, 0, {"attack1", "attack2", "attack3", "attack4", "eating1", "eating2", "pooping", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"dashkit", 13, 1442, 460, 0, 0, 0, {"attack1", "attack2", "eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"eelsurge", 14, 1372, 968, 14, 408, 360, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"fangmane", 14, 1876, 816, 0, 0, 0, {"eating1", "eating2", "faceForward", "happy", "misc", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"foxelle", 8, 420, 420, 8, 176, 148, {"attack", "happy", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"frostlupe", 9, 1398, 474, 9, 324, 240, {"attack", "eating1", "eating2", "pooping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"glintor", 14, 1352, 486, 13, 236, 272, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"gryphet", 6, 369, 352, 4, 184, 124, {"attack1", "refuse1", "standing1", "standing2", "walking1", "walking2"}},
    {"hornax", 14, 1974, 576, 0, 0, 0, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"kittarn", 11, 1349, 485, 11, 256, 248, {"happy", "refuse1", "refuse2", "standing1", "standing2", "standing3", "walking1", "walking2", "wounded", "wounded2", "wounded3"}},
    {"larvel", 9, 478, 454, 9, 172, 200, {"attack1", "attack2", "eating1", "eating2", "refuse", "standing1", "standing2", "walking1", "wounded"}},
    {"lupendo", 14, 2042, 683, 0, 0, 0, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"narwhok", 7, 1793, 250, 7, 269, 248, {"refuse", "standing1", "standing2", "walking1", "walking2", "walking3", "wounded"}},
    {"osseron", 11, 1851, 1019, 11, 421, 484, {"eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"paladrak", 12, 1524, 1628, 0, 0, 0, {"attack1", "attack2", "attack3", "eating1", "eating2", "pooping", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"pincerok", 14, 1710, 997, 0, 0, 0, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"pridor", 11, 1995, 680, 11, 401, 451, {"eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"pyrowing", 11, 1560, 1019, 11, 566, 568, {"eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"rexling", 12, 1416, 460, 0, 0, 0, {"attack1", "attack2", "eating1", "eating2", "happy", "pooping", "refuse", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"scarabor", 14, 1566, 981, 0, 0, 0, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"sealpup", 12, 731, 552, 12, 188, 192, {"eating1", "eating2", "happy", "MISC", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded", "wounded2"}},
    {"shadeimp", 14, 1188, 962, 13, 528, 324, {"eating1", "eating2", "faceForward", "happy", "misc", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"shellbur", 6, 395, 546, 6, 198, 192, {"happy", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"skyvern", 14, 1206, 496, 0, 0, 0, {"MISC", "eating1", "eating2", "faceForward", "happy", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"snowkin", 14, 1146, 930, 1, 400, 437, {"eating1", "eating2", "faceForward", "happy", "misc", "pooping", "refuse1", "refuse2", "sleeping", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"talonet", 11, 389, 1123, 11, 192, 196, {"happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "walking3", "walking4", "wounded"}},
    {"titanscar", 11, 1823, 725, 11, 470, 386, {"eating1", "eating2", "happy", "pooping", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"tuskhamm", 7, 1448, 212, 5, 212, 210, {"attack1", "attack2", "pooping", "refuse", "standing1", "standing2", "wounded"}},
    {"umbrastok", 12, 1160, 1498, 0, 0, 0, {"attack1", "attack2", "attack3", "attack5", "eating1", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"vulpira", 8, 387, 547, 8, 210, 140, {"attack1", "attack2", "happy", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"wasprix", 9, 508, 466, 9, 220, 160, {"attack1", "attack2", "happy", "Picture 9", "standing1", "standing2", "walking1", "walking2", "wounded"}},
    {"zenithor", 15, 1596, 449, 15, 276, 248, {"attack1", "attack2", "attack3", "attack4", "attack5", "eating1", "eating2", "happy", "refuse1", "refuse2", "standing1", "standing2", "walking1", "walking2", "wounded"}},
  };
  // The table is built on the first call and then stays unchanged for the run, so a reference to
  // it, or a pointer to one of its rows, can be kept.
  return layouts;
}

// Compares the keys row by row and stops at the first exact match, so "borrik" is found at the
// third row and "Borrik" not at all. The rows stand in alphabetical order, but the search does not
// rely on it.
const ModuleLayout* findModuleLayout(std::string_view key) {
  // Must stay a reference: with a copy, the pointer returned below would point into a vector
  // destroyed on return.
  const auto& layouts = moduleLayouts();
  auto it = std::find_if(layouts.begin(), layouts.end(),
                         [&](const ModuleLayout& m) { return m.key == key; });
  // The end test has to come first, since the end iterator may not be dereferenced. A null result
  // means that the key has no packed layout here, which callers have to handle.
  return it == layouts.end() ? nullptr : &*it;
}

const std::vector<GridLayout>& gridLayouts() {
  // name, frame width x height, frames, content width x height, picture size.
  // The apple lies in one row; every other sheet stacks its frames in a column.
  static const std::vector<GridLayout> layouts = {
      {"appleSpriteOptions", 150, 168, 4, 0, 168, 600, 168},
      {"pizzaSpriteOptions", 120, 114, 4, 0, 456, 120, 456},
      {"poopSpriteOptions", 168, 208, 2, 168, 416, 168, 416},
      {"eggSpriteOptions", 330, 276, 7, 330, 1932, 330, 1932},
      {"seedleEggSpriteOptions", 330, 280, 7, 330, 1960, 330, 1960},
      {"nibboSpriteOptions", 232, 232, 12, 232, 2784, 232, 2784},
      {"jellopSpriteOptions", 186, 180, 13, 186, 2340, 186, 2340},
      {"driftleSpriteOptions", 222, 216, 13, 222, 2808, 222, 2808},
      {"blobbitSpriteOptions", 336, 240, 13, 336, 3120, 336, 3120},
      {"seedleSpriteOptions", 274, 229, 11, 274, 2519, 274, 2519},
      {"bubletSpriteOptions", 276, 318, 13, 276, 4134, 276, 4134},
      {"cornipSpriteOptions", 245, 268, 14, 245, 3752, 245, 3752},
      {"fluffinSpriteOptions", 288, 276, 13, 288, 3588, 288, 3588},
      {"doughletSpriteOptions", 360, 270, 14, 360, 3780, 360, 3780},
      {"sproutikSpriteOptions", 323, 370, 11, 323, 4070, 323, 4070},
      {"embrikSpriteOptions", 180, 206, 13, 180, 2678, 180, 2678},
      {"beetlixSpriteOptions", 336, 336, 14, 336, 4704, 336, 4704},
      {"wingpupSpriteOptions", 336, 282, 14, 336, 3948, 336, 3948},
      {"furlinSpriteOptions", 390, 418, 14, 390, 5852, 390, 5852},
      {"plumetteSpriteOptions", 379, 487, 11, 379, 5357, 379, 5357},
      {"frondiSpriteOptions", 421, 362, 11, 421, 3982, 421, 3982},
      {"halovantSpriteOptions", 276, 1558.0 / 6.0, 6, 276, 1558, 276, 1558},
      {"lycandorSpriteOptions", 272, 268.5, 4, 272, 1074, 272, 1074},
  };
  // As with the packed layouts, the table lives unchanged to the end of the run. The catalogue
  // copies the sizes out of it on each build, so a rebuild starts from the same values.
  return layouts;
}

// Expects the full record name, so "eggSpriteOptions" is found while "egg" gives null.
const GridLayout* findGridLayout(std::string_view name) {
  // Taken by reference for the same reason as in findModuleLayout(): the result points into this
  // vector.
  const auto& layouts = gridLayouts();
  auto it = std::find_if(layouts.begin(), layouts.end(),
                         [&](const GridLayout& g) { return g.name == name; });
  return it == layouts.end() ? nullptr : &*it;
}

namespace {

using Poses = std::vector<std::string_view>;

// Maps each grid record to its pose names in frame order, so the position in a list, counted from
// 1, is the frame number. The keys are the names used in gridLayouts(), and each list is as long
// as that record's frame count: embrik has 13 of both, lycandor 4. A record added or resized there
// needs the matching change here, or gridFrameOf() could give a frame that the sheet lacks. The
// transparent comparator lets a string_view be looked up without building a string. The names are
// views of string literals, which last for the whole run.
const std::map<std::string, Poses, std::less<>>& posesByRecord() {
  // The common orders of the creature sheets whose sequences are ours to choose.
  static const Poses kFourteen = {"standing1", "standing2", "walking1", "walking2", "eating1",
                                  "eating2",   "happy",     "pooping",  "refuse1",  "refuse2",
                                  "attack1",   "attack2",   "wounded",  "sleeping"};
  // The same order without its last pose, "sleeping", so frames 1 to 13 mean the same on both
  // kinds of sheet. It is cut by position: a pose inserted earlier in kFourteen would push
  // "wounded" out of this list. It also has to be defined after kFourteen, because function
  // statics are initialised in the order in which control reaches them.
  static const Poses kThirteen(kFourteen.begin(), kFourteen.begin() + 13);
  // Not a prefix of the longer order: it has no "refuse2", "attack2" or "sleeping", so the later
  // poses move up. "attack1" is frame 10 here but 11 in kFourteen, and "wounded" is frame 11
  // instead of 13.
  static const Poses kEleven = {"standing1", "standing2", "walking1", "walking2", "eating1", "eating2",
                                "happy",     "pooping",   "refuse1",  "attack1",  "wounded"};
  // An egg sits still, wobbles, then cracks open.
  static const Poses kEgg = {"standing1", "standing2", "hatching1", "hatching2",
                             "hatching3", "hatching4", "hatching5"};
  // Food from whole to the last bite.
  static const Poses kBites = {"bite1", "bite2", "bite3", "bite4"};
  // Each record gets its own copy of the shared list it names, so those lists must be filled
  // before this line runs. The order of the entries has no effect, as the map sorts by key, but
  // each name may stand only once: of two equal keys just one would be kept.
  static const std::map<std::string, Poses, std::less<>> table = {
      {"appleSpriteOptions", kBites},
      {"pizzaSpriteOptions", kBites},
      {"poopSpriteOptions", {"poop1", "poop2"}},
      {"eggSpriteOptions", kEgg},
      {"seedleEggSpriteOptions", kEgg},
      // embrik, nibbo and sproutik play sequences given by frame number, so
      // each frame shows the pose those numbers expect.
      {"embrikSpriteOptions",
       {"eating1", "eating2", "faceForward", "happy", "sleeping", "pooping", "standing2",
        "standing1", "walking1", "walking2", "refuse2", "refuse1", "wounded"}},
      {"nibboSpriteOptions",
       {"wounded", "walking2", "walking1", "standing2", "standing1", "sleeping", "pooping",
        "refuse1", "refuse2", "happy", "eating1", "eating2"}},
      {"sproutikSpriteOptions",
       {"standing2", "standing1", "walking1", "walking2", "eating1", "eating2", "happy",
        "pooping", "wounded", "refuse1", "refuse2"}},
      {"jellopSpriteOptions", kThirteen},
      {"driftleSpriteOptions", kThirteen},
      {"blobbitSpriteOptions", kThirteen},
      {"bubletSpriteOptions", kThirteen},
      {"fluffinSpriteOptions", kThirteen},
      {"cornipSpriteOptions", kFourteen},
      {"doughletSpriteOptions", kFourteen},
      {"beetlixSpriteOptions", kFourteen},
      {"wingpupSpriteOptions", kFourteen},
      {"furlinSpriteOptions", kFourteen},
      {"seedleSpriteOptions", kEleven},
      {"plumetteSpriteOptions", kEleven},
      {"frondiSpriteOptions", kEleven},
      // These two never walk.
      {"halovantSpriteOptions", {"standing1", "standing2", "eating1", "happy", "attack1", "wounded"}},
      {"lycandorSpriteOptions", {"standing1", "standing2", "attack1", "wounded"}},
  };
  return table;
}

}  // namespace

// Gives the whole pose list of a grid sheet, or null when the name is unknown. No list in the
// table is empty, so null is the only sign of a missing record. The pointer leads into the static
// table and stays valid for the run; the caller does not own it.
const std::vector<std::string_view>* gridPoses(std::string_view gridLayoutName) {
  const auto& table = posesByRecord();
  auto it = table.find(gridLayoutName);
  return it == table.end() ? nullptr : &it->second;
}

// Turns a pose name into a frame number counted from 1, which leaves 0 free to mean that either
// the sheet or the pose is unknown. "standing1" gives 8 for embrikSpriteOptions, where it is the
// eighth name, 5 for nibboSpriteOptions and 1 for cornipSpriteOptions. "sleeping" gives 14 for
// cornipSpriteOptions but 0 for jellopSpriteOptions, whose list ends at "wounded". A caller must
// test for 0 before using the result as a frame.
int gridFrameOf(std::string_view gridLayoutName, std::string_view pose) {
  const auto* poses = gridPoses(gridLayoutName);
  // An unknown sheet has no list to search, so it has to be turned away before the pointer is
  // used.
  if (!poses) return 0;
  auto it = std::find(poses->begin(), poses->end(), pose);
  // The distance from the start counts from 0, hence the added 1: the first pose has distance 0
  // and becomes frame 1.
  return it == poses->end() ? 0 : static_cast<int>(it - poses->begin()) + 1;
}

}  // namespace species::data
