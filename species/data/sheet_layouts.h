// Frame layouts of every creature, egg, dropping and food sheet: the numbers the
// asset generator draws to and the catalogue cuts by. Plain data, no engine.
#pragma once

#include <string_view>
#include <vector>

namespace species::data {

// One packed sheet: its frames, the picture size the rectangles are given in,
// how many frames carry a trim group and the untrimmed size they share.
struct ModuleLayout {
  std::string_view key;                 // species key, e.g. "hornax"
  int frameCount;
  int contentWidth, contentHeight;      // sheetContentWidth x sheetContentHeight
  int trimmedCount;                     // frames that carry the trim group (0 = none)
  int untrimmedWidth, untrimmedHeight;  // shared untrimmed size (0 when none trimmed)
  std::vector<std::string_view> poses;  // pose of frame 1..n
};

// The forty packed modules, in a fixed order.
const std::vector<ModuleLayout>& moduleLayouts();
// The module of a species key; nullptr when the key has none of its own.
const ModuleLayout* findModuleLayout(std::string_view key);

// One evenly divided sheet.
struct GridLayout {
  std::string_view name;        // e.g. "nibboSpriteOptions"
  double width, height;         // one frame (height may be fractional)
  int numFrames;
  int contentWidth;             // 0 where the record carries no sheetContentWidth
  int contentHeight;
  int imageWidth, imageHeight;  // size of the picture the generator writes
};

// The twenty-three evenly divided sheets.
const std::vector<GridLayout>& gridLayouts();
const GridLayout* findGridLayout(std::string_view name);

// The pose that each frame of an evenly divided sheet shows, frame 1 first,
// by record name ("nibboSpriteOptions"); nullptr for an unknown name. Pictures
// and animation sequences both read this, so they cannot drift apart.
const std::vector<std::string_view>* gridPoses(std::string_view gridLayoutName);

// The 1-based frame of a pose in an evenly divided sheet; 0 when it has none.
int gridFrameOf(std::string_view gridLayoutName, std::string_view pose);

}  // namespace species::data
