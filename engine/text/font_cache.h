#pragma once
// Engine-internal side of the fonts: opened TrueType faces, the line layout
// that measurement and drawing share, and rasterising a text into a picture.
#include <memory>
#include <string>
#include <vector>

#include "engine/display/text.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine::fonts::internal {

// A text broken into lines at its content size. Drawing reuses these lines at
// any pixel scale, so a wrapped text breaks the same way in every window.
struct Layout {
  std::string fontFile;              // the face actually used ("" when none)
  std::vector<std::string> lines;
  float width = 0, height = 0;       // the text's box in content units
  float lineHeight = 0;
};

Layout layout(const Font& font, float fontSize, const std::string& text, float wrapWidth);

// White glyphs on transparent pixels, aligned inside the box, at `scale`
// pixels per content unit. Null for an empty text or a missing font.
std::shared_ptr<SDL_Surface> rasterize(const Layout& layout, float fontSize, float scale, TextAlign align);

// A face at a pixel size, opened once and kept (null when it cannot be opened).
TTF_Font* openFace(const std::string& file, int pixelSize);

}  // namespace engine::fonts::internal
