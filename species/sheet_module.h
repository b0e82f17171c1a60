#pragma once
// Sprite-sheet modules: the read-only frame layout of one packed sheet (where
// each pose lies in the picture) and the pose names of its frames. Forty
// modules serve 42 species; umbrax and umbrochrom draw their own pictures
// through the modules of hornax and chromax.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "species/catalogue_types.h"

namespace species {

using FrameIndex = std::map<std::string, int, std::less<>>;

class SheetModule {
 public:
  SheetModule() = default;
  // poseByFrame[i] names frame i + 1.
  SheetModule(std::string key, PackedSheet sheet, const std::vector<std::string>& poseByFrame);

  // The module's own sheet record (never a copy); every sprite built from the
  // module shares it.
  const PackedSheet& getSheet() const;
  // The same record as the image-sheet loader takes it.
  const SheetLayout& layout() const { return layout_; }
  // The frame of a pose, matched exactly (case included); no value when the
  // module has no pose of that name.
  std::optional<int> getFrameIndex(std::string_view pose) const;

  const std::string& key() const { return key_; }
  // "<key>Sprite", the name the module goes by.
  std::string moduleName() const { return key_ + "Sprite"; }
  const FrameIndex& frameIndex() const { return frameIndex_; }
  int frameCount() const { return static_cast<int>(getSheet().frames.size()); }
  // True when the module's data file could not be used and the layout was
  // made up from the module's known shape instead.
  bool isPlaceholder() const { return placeholder_; }
  void markPlaceholder() { placeholder_ = true; }

 private:
  std::string key_;
  SheetLayout layout_{PackedSheet{}};
  FrameIndex frameIndex_;
  bool placeholder_ = false;
};

// What a module must look like: its frame count, picture size and the pose
// of each frame, in frame order.
struct ModuleShape {
  std::string key;
  int contentWidth = 0;
  int contentHeight = 0;
  std::vector<std::string> poseByFrame;
  int trimmedFrames = 0;          // how many frames carry the trim group
  int untrimmedWidth = 0;         // their common untrimmed size
  int untrimmedHeight = 0;
};

// Reads a module's data file text ("<key>Sprite.frames.json"). Checks the
// layout's own invariants: every rectangle inside the picture, none
// overlapping, trims whole and inside their frame, frame numbers exactly 1
// to n. Gives no module and a reason for anything else.
struct ModuleParse {
  std::optional<SheetModule> module;
  std::string problem;  // empty when the module was read
};
ModuleParse parseSheetModule(const std::string& key, std::string_view jsonText);

// Differences that make a read module unusable for its species: frame count
// or pose names that are not the known ones. Empty when it fits.
std::string checkModuleShape(const SheetModule& module, const ModuleShape& shape);
// Differences that leave it usable but are worth a console line (picture
// size, trim counts).
std::string noteModuleShape(const SheetModule& module, const ModuleShape& shape);

// A stand-in built from the known shape alone: the picture cut into equal
// rows, one per frame, with the known pose names.
SheetModule placeholderModule(const ModuleShape& shape);

}  // namespace species
