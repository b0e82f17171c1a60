#pragma once
// Text drawn with a TrueType font. Width and height are measured; changing
// the text or the size measures again.
#include <string>

#include "engine/display/object.h"

namespace engine {

// A font by role, resolved through fontconfig at run time (never a machine
// path in the game): the pixel font, the system font, the default font, or a
// family name that fontconfig understands.
struct Font {
  enum class Role { Pixel, System, Default, Named };
  Role role = Role::Default;
  std::string family;  // for Named
  static Font pixel() { return {Role::Pixel, {}}; }
  static Font system() { return {Role::System, {}}; }
  static Font standard() { return {Role::Default, {}}; }
  static Font named(std::string f) { return {Role::Named, std::move(f)}; }
  friend bool operator==(const Font&, const Font&) = default;
};

enum class TextAlign { Left, Center, Right };

class Text : public Object {
 public:
  Text(std::string text, Font font, float fontSize, float wrapWidth = 0, TextAlign align = TextAlign::Left);

  const std::string& text() const { return text_; }
  void setText(std::string t);
  const Font& font() const { return font_; }
  float fontSize() const { return fontSize_; }
  void setFontSize(float size);
  float wrapWidth() const { return wrapWidth_; }  // 0 = one line
  TextAlign align() const { return align_; }
  // Text objects cannot be resized by setting width/height; it is ignored.
  void setWidth(float) override {}
  void setHeight(float) override {}

 private:
  void measure();
  std::string text_;
  Font font_;
  float fontSize_;
  float wrapWidth_;
  TextAlign align_;
};

}  // namespace engine
