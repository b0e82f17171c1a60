// The forty packed modules as the game's tables give them: key, frames,
// content size, trimmed frames, untrimmed size, poses by frame number.
//
// This is a second, hand-kept copy of species/data/sheet_layouts.cpp, on
// purpose: the asset generator draws its sheets from that table and the
// catalogue cuts them by it, so a test that read it too would agree with any
// mistake made there. Written out here once more from the game's own
// numbers, it catches a layout entry changed by accident (a frame count, a
// trim, a pose out of order) in the generated sheets and in the modules the
// game loads. Change both only when the game's layout itself changes.
#pragma once

#include <string_view>
#include <vector>

namespace assets_test {

// One packed sheet as the tests expect it. The rows below fill the fields by position, so the
// order of the members is part of the table's format: moving a member, or adding one anywhere but
// at the end, silently shifts the meaning of the numbers in all forty rows. Six integers stand
// side by side, and the compiler cannot tell a width from a height that was swapped with it.
struct ExpectedModule {
  // The species key, which is also the stem of the sheet's file name: the picture of hornax is
  // imageSheets/hornaxSprite.png. The view points at a string literal, so it stays valid for the
  // whole run; a key built at run time would need an owner that outlives the table.
  std::string_view key;
  // Width and height belong to the whole sheet, not to a frame. trimmed counts the frames stored
  // without their empty margin, from 0 up to frames, and the untrimmed size is what such a frame
  // measured before the cut. Brastok has 14 frames on a 1440 x 908 sheet, all 14 trimmed from 384
  // x 366. Celestria has only 3 of its 4 trimmed. Where trimmed is 0 the untrimmed size is 0 x 0
  // as well, meaning that there is none to compare.
  int frames, width, height, trimmed, untrimmedWidth, untrimmedHeight;
  // One name per frame, so the length equals frames in each row. The position carries the frame
  // number, which makes the order data and not style: ampheel really lists walking2 before
  // walking1, and sorting it would give two frames the wrong pose. The names are exact too. Some
  // rows write MISC and others misc, umbrastok goes from attack3 to attack5, and wasprix has a
  // frame called Picture 9. Tidying any of these would break the match.
  std::vector<std::string_view> poses;
};

// Gives out a reference to one shared table. Because the function is inline in a header, all test
// files that include it use the same object and not a copy each. The table is const and lives
// until the program ends, so callers may keep references to its rows.
inline const std::vector<ExpectedModule>& expectedModules() {
  // Built on the first call and kept from then on. The rows are sorted by key, which makes a
  // missing or doubled species easy to spot when editing; no key occurs twice. The species whose
  // sheets are evenly divided, such as nibbo or halovant, have no row here: their layouts are
  // listed in the grid tests.
  static const std::vector<ExpectedModule> table = {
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
  return table;
}

}  // namespace assets_test
