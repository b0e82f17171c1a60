#pragma once
// Image sheets and animated sprites.
//
// A sheet is cut either from a packed frame list (rectangles, some trimmed)
// or from an even grid. A trimmed frame is drawn at its untrimmed size with
// its rectangle placed at (sourceX, sourceY) inside it, so the poses of one
// creature share one anchor.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/display/object.h"

namespace engine {

namespace internal {
struct SpriteClock;
}

struct SheetTrim {
  int sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
};

struct SheetFrame {
  int x = 0, y = 0, width = 0, height = 0;
  std::optional<SheetTrim> trim{};
};

struct PackedSheetLayout {
  std::vector<SheetFrame> frames{};
  int sheetContentWidth = 0, sheetContentHeight = 0;
};

// Cells of width x height read row by row from the top-left; columns =
// floor(imageWidth / width). Heights may be fractional. A content size of 0
// means "take it from the picture".
struct GridSheetLayout {
  double width = 0, height = 0;
  int numFrames = 0;
  int sheetContentWidth = 0, sheetContentHeight = 0;
};

using SheetLayout = std::variant<PackedSheetLayout, GridSheetLayout>;

// One cut frame: where it lies in the picture (in picture pixels, floating
// point for fractional grids) and the size it is shown at.
struct CutFrame {
  float srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  float offsetX = 0, offsetY = 0;     // rectangle's place inside the shown frame
  float frameW = 0, frameH = 0;       // the shown (untrimmed) size
  float rectW = 0, rectH = 0;         // the rectangle's shown size (content units)
};

class ImageSheet {
 public:
  ImageSheet(std::string path, const SheetLayout& layout);
  const std::string& path() const { return path_; }
  int frameCount() const { return static_cast<int>(frames_.size()); }
  const CutFrame& frame(int n) const;  // 1-based; clamped
  bool loaded() const { return loaded_; }

 private:
  std::string path_;
  std::vector<CutFrame> frames_;
  bool loaded_ = false;
};

using ImageSheetPtr = std::shared_ptr<ImageSheet>;

// Loads the picture (textures are cached per path and shared) and cuts it.
ImageSheetPtr newImageSheet(const std::string& path, const SheetLayout& layout);

// One named animation. frames count from 1; time is ms for one pass over all
// frames; loopCount 0 = endless.
struct SequenceData {
  std::string name{};
  std::vector<int> frames{};
  double time = 1000;
  int loopCount = 0;
};

enum class SpritePhase { Began, Next, Loop, Ended };

struct SpriteEvent {
  SpritePhase phase = SpritePhase::Began;
  std::shared_ptr<class Sprite> target{};
};

using SpriteListener = std::function<void(const SpriteEvent&)>;

class Sprite : public Object {
 public:
  Sprite(ImageSheetPtr sheet, std::vector<SequenceData> sequences);

  // Selects a sequence by name and shows its first frame (not playing). An
  // unknown name keeps the current sequence and frame. An empty sequence is
  // harmless: the sprite keeps its current picture.
  void setSequence(const std::string& name);
  void play();
  void pause();
  // Shows frame n (1-based) of the current sequence; out of range is clamped.
  void setFrame(int n);

  const std::string& sequence() const { return sequenceName_; }
  int frame() const { return frameInSequence_; }   // 1-based within the sequence
  int sheetFrame() const;                          // the sheet frame shown, 0 if none
  bool isPlaying() const { return playing_; }
  const ImageSheetPtr& sheet() const { return sheet_; }
  const std::vector<SequenceData>& sequences() const { return sequences_; }

  // Size of the frame shown (untrimmed size for trimmed frames).
  float width() const override;
  float height() const override;

  ListenerId addSpriteListener(SpriteListener fn);
  // removeListener (on Object) removes sprite listeners too.

  // engine internals: advance the animation to time nowMs.
  void advanceTo(double nowMs);
  void onRemoved() override;
  bool removeSpriteListener(ListenerId id);
  bool removeOwnListener(ListenerId id) override { return removeSpriteListener(id); }
  const CutFrame* shownFrame() const;  // null when the sheet has no frames

 private:
  friend struct internal::SpriteClock;
  void dispatch(SpritePhase phase);
  const SequenceData* current() const;
  double frameDurationMs() const;
  void showSequenceFrame(int n);  // 1-based within the current sequence
  ImageSheetPtr sheet_;
  std::vector<SequenceData> sequences_;
  int sequenceIndex_ = -1;
  std::string sequenceName_;
  int frameInSequence_ = 1;
  int shownSheetFrame_ = 1;
  bool playing_ = false;
  bool beganPending_ = false;  // "began" is sent on the first frame after play()
  bool ended_ = false;         // ran out its loopCount passes
  bool inPlayList_ = false;    // registered with the engine's sprite clock
  double startMs_ = 0;         // when frame 1 of the first pass was (virtually) shown
  double positionMs_ = 0;      // the place in the animation while not playing
  long long lastFramePos_ = 0; // frames shown since the first pass began
  int passesDone_ = 0;
  struct Entry { ListenerId id; SpriteListener fn; };
  std::vector<Entry> listeners_;
};

}  // namespace engine
