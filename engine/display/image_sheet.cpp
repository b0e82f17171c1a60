// Cutting an image sheet into frames, from a packed list or an even grid.
#include <algorithm>
#include <cmath>

#include "engine/display/sprite.h"
#include "engine/render/image_cache.h"

namespace engine {
namespace {
// Factors that turn the content units a layout is written in into pixels of the loaded picture, so
// one layout can serve pictures of different resolution.
struct SheetScale {
  float x = 1, y = 1;  // picture pixels per content unit
};

// A 1024 pixel wide picture for a sheet laid out 512 wide gives x = 2. Each axis stays at 1 if the
// picture did not load or a size is not positive, which also keeps the division away from zero.
SheetScale scaleFor(const images::ImageInfo& info, int contentW, int contentH) {
  SheetScale s;
  if (info.ok && contentW > 0 && info.width > 0) s.x = static_cast<float>(info.width) / static_cast<float>(contentW);
  if (info.ok && contentH > 0 && info.height > 0) s.y = static_cast<float>(info.height) / static_cast<float>(contentH);
  return s;
}

// Only the source rectangle is scaled; shown sizes stay in content units, so at scale 2 a frame 32
// wide reads 64 pixels and still shows 32 wide.
std::vector<CutFrame> cutPacked(const PackedSheetLayout& layout, const images::ImageInfo& info) {
  const SheetScale s = scaleFor(info, layout.sheetContentWidth, layout.sheetContentHeight);
  std::vector<CutFrame> out;
  out.reserve(layout.frames.size());
  for (const SheetFrame& f : layout.frames) {
    CutFrame c;
    c.srcX = static_cast<float>(f.x) * s.x;
    c.srcY = static_cast<float>(f.y) * s.y;
    c.srcW = static_cast<float>(f.width) * s.x;
    c.srcH = static_cast<float>(f.height) * s.y;
    c.rectW = static_cast<float>(f.width);
    c.rectH = static_cast<float>(f.height);
    // A rectangle 20 wide with sourceX 6 and sourceWidth 32 gives rectW 20, offsetX 6 and frameW
    // 32.
    if (f.trim) {
      c.offsetX = static_cast<float>(f.trim->sourceX);
      c.offsetY = static_cast<float>(f.trim->sourceY);
      c.frameW = static_cast<float>(f.trim->sourceWidth);
      c.frameH = static_cast<float>(f.trim->sourceHeight);
    } else {
      c.frameW = c.rectW;
      c.frameH = c.rectH;
    }
    out.push_back(c);
  }
  return out;
}

std::vector<CutFrame> cutGrid(const GridSheetLayout& layout, const images::ImageInfo& info) {
  std::vector<CutFrame> out;
  if (layout.width <= 0 || layout.height <= 0 || layout.numFrames <= 0) return out;
  // A missing content size is the picture's own.
  const int contentW = layout.sheetContentWidth > 0 ? layout.sheetContentWidth : (info.ok ? info.width : 0);
  const int contentH = layout.sheetContentHeight > 0 ? layout.sheetContentHeight : (info.ok ? info.height : 0);
  const SheetScale s = scaleFor(info, contentW, contentH);
  // The small addend keeps a quotient such as 2.9999999 from losing a column. With no known sheet
  // width, the frames all go in one row.
  int columns = contentW > 0 ? static_cast<int>(std::floor(contentW / layout.width + 1e-6)) : layout.numFrames;
  // A cell wider than the sheet would give 0 columns, and the modulo below would divide by zero.
  columns = std::max(1, columns);
  out.reserve(static_cast<std::size_t>(layout.numFrames));
  for (int n = 1; n <= layout.numFrames; ++n) {
    // With 4 columns, n = 6 gives column 1, row 1.
    const int col = (n - 1) % columns, row = (n - 1) / columns;
    CutFrame c;
    c.srcX = static_cast<float>(col * layout.width) * s.x;
    c.srcY = static_cast<float>(row * layout.height) * s.y;
    c.srcW = static_cast<float>(layout.width) * s.x;
    c.srcH = static_cast<float>(layout.height) * s.y;
    c.rectW = c.frameW = static_cast<float>(layout.width);
    c.rectH = c.frameH = static_cast<float>(layout.height);
    out.push_back(c);
  }
  return out;
}
}  // namespace

// Frames are cut even when the picture failed to load, so frame counts and sizes still follow the
// layout.
ImageSheet::ImageSheet(std::string path, const SheetLayout& layout) : path_(std::move(path)) {
  const images::ImageInfo info = images::info(path_);
  loaded_ = info.ok;
  if (const auto* packed = std::get_if<PackedSheetLayout>(&layout))
    frames_ = cutPacked(*packed, info);
  else
    frames_ = cutGrid(std::get<GridSheetLayout>(layout), info);
}

const CutFrame& ImageSheet::frame(int n) const {
  // Static, because the caller receives a reference that must outlive this call.
  static const CutFrame kNone{};
  if (frames_.empty()) return kNone;
  n = std::clamp(n, 1, frameCount());
  return frames_[static_cast<std::size_t>(n - 1)];
}

ImageSheetPtr newImageSheet(const std::string& path, const SheetLayout& layout) {
  return std::make_shared<ImageSheet>(path, layout);
}

}  // namespace engine
