#include "engine/display/image.h"

#include "engine/render/image_cache.h"

namespace engine {
namespace {
// The size a missing picture is shown at when no size was asked for, so that
// its placeholder is visible.
constexpr float kPlaceholderSize = 32;
}  // namespace

Image::Image(std::string path, float w, float h) : Object(ObjectKind::Image), path_(std::move(path)) {
  const images::ImageInfo info = images::info(path_);
  loaded_ = info.ok;
  naturalW_ = info.width;
  naturalH_ = info.height;
  const float naturalW = loaded_ ? static_cast<float>(naturalW_) : kPlaceholderSize;
  const float naturalH = loaded_ ? static_cast<float>(naturalH_) : kPlaceholderSize;
  width_ = w >= 0 ? w : naturalW;
  height_ = h >= 0 ? h : naturalH;
}

}  // namespace engine
