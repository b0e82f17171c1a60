#pragma once
// A picture from the asset folder, at a given size or its natural size. A
// picture that cannot be loaded draws a visible placeholder and writes one
// console line naming the path.
#include <string>

#include "engine/display/object.h"

namespace engine {

class Image : public Object {
 public:
  // width/height < 0 means the picture's natural size.
  Image(std::string path, float w = -1, float h = -1);
  const std::string& path() const { return path_; }
  bool loaded() const { return loaded_; }
  int naturalWidth() const { return naturalW_; }
  int naturalHeight() const { return naturalH_; }

 private:
  std::string path_;
  bool loaded_ = false;
  int naturalW_ = 0, naturalH_ = 0;
};

}  // namespace engine
