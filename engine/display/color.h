#pragma once
// Colours are 0..1 fractions, as the game code writes them.

namespace engine {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

enum class GradientDirection { Down, Right };

// What an object is filled with: nothing, one colour, or a two-colour gradient
// ("down": from at the top to at the bottom; "right": left to right).
struct Fill {
  enum class Kind { None, Solid, Gradient };
  Kind kind = Kind::Solid;
  Color from{1, 1, 1, 1};  // the solid colour, or the gradient's start
  Color to{1, 1, 1, 1};    // the gradient's end
  GradientDirection direction = GradientDirection::Down;

  static Fill none() { return {Kind::None, {}, {}, GradientDirection::Down}; }
  static Fill solid(Color c) { return {Kind::Solid, c, c, GradientDirection::Down}; }
  static Fill gradient(Color from, Color to, GradientDirection d = GradientDirection::Down) {
    return {Kind::Gradient, from, to, d};
  }
};

}  // namespace engine
