#include "engine/display/text.h"

#include <algorithm>

#include "engine/text/fonts.h"

namespace engine {

Text::Text(std::string text, Font font, float fontSize, float wrapWidth, TextAlign align)
    : Object(ObjectKind::Text),
      text_(std::move(text)),
      font_(std::move(font)),
      fontSize_(std::max(1.0f, fontSize)),
      wrapWidth_(std::max(0.0f, wrapWidth)),
      align_(align) {
  measure();
}

void Text::setText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  measure();
}

void Text::setFontSize(float size) {
  size = std::max(1.0f, size);
  if (size == fontSize_) return;
  fontSize_ = size;
  measure();
}

void Text::measure() {
  const fonts::TextSize size = fonts::measure(font_, fontSize_, text_, wrapWidth_);
  // A wrapped text is as wide as its wrap width (its lines align inside it).
  width_ = wrapWidth_ > 0 ? wrapWidth_ : size.width;
  height_ = size.height;
}

}  // namespace engine
