#pragma once
// Making display objects. A null parent means the stage. Every maker returns
// the object already inserted and positioned.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/image.h"
#include "engine/display/object.h"
#include "engine/display/shapes.h"
#include "engine/display/sprite.h"
#include "engine/display/text.h"

namespace engine::display {

// The content area is 640 x 1152 units, letterboxed into the window, centred
// horizontally and aligned to the bottom.
inline constexpr float kContentWidth = 640;
inline constexpr float kContentHeight = 1152;
float contentWidth();
float contentHeight();
float contentCenterX();
float contentCenterY();
// Height of the content area that the device actually shows (the window's
// aspect decides it; at least the content height).
float actualContentHeight();

GroupPtr stage();    // the root group
GroupPtr overlay();  // a stage-level group drawn above the stage (native UI sits above it)

std::shared_ptr<Group> newGroup(const GroupPtr& parent = nullptr);
std::shared_ptr<Rect> newRect(const GroupPtr& parent, float x, float y, float w, float h);
std::shared_ptr<Rect> newRoundedRect(const GroupPtr& parent, float x, float y, float w, float h, float radius);
std::shared_ptr<Circle> newCircle(const GroupPtr& parent, float x, float y, float radius);
// A line from (x1, y1) to (x2, y2); its x, y is the first point.
std::shared_ptr<Line> newLine(const GroupPtr& parent, float x1, float y1, float x2, float y2);
std::shared_ptr<Line> newLine(const GroupPtr& parent, const std::vector<Point>& contentPoints);
// Vertices are relative to the polygon's centre, which is placed at (x, y).
std::shared_ptr<Polygon> newPolygon(const GroupPtr& parent, float x, float y, std::vector<Point> vertices);
// An image at its natural size, centred at (x, y).
std::shared_ptr<Image> newImage(const GroupPtr& parent, const std::string& path, float x = 0, float y = 0);
// An image drawn at w x h.
std::shared_ptr<Image> newImageRect(const GroupPtr& parent, const std::string& path, float w, float h);

struct TextOptions {
  GroupPtr parent{};
  std::string text{};
  float x = 0, y = 0;
  float width = 0;  // wrap width; 0 = one line
  Font font = Font::standard();
  float fontSize = 24;
  TextAlign align = TextAlign::Left;
  Color color{1, 1, 1, 1};
};
std::shared_ptr<Text> newText(const TextOptions& options);

std::shared_ptr<Sprite> newSprite(const GroupPtr& parent, const ImageSheetPtr& sheet,
                                  std::vector<SequenceData> sequences);

// Detaches and removes an object with its children, cancels their transitions
// and listeners, and clears its name. Null or already removed: nothing.
void remove(const ObjectPtr& object);

// remove() and then reset the reference, as every screen does on close.
template <class T>
void removeAndReset(std::shared_ptr<T>& object) {
  remove(object);
  object.reset();
}

namespace internal {
// The layer above the overlay where native UI (alerts, text fields' editors)
// is drawn; touches reach it first.
GroupPtr nativeLayer();
}  // namespace internal

}  // namespace engine::display
