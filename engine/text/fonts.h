#pragma once
// Fonts by role (GNU Unifont for the pixel font, DejaVu Sans for the system
// and default fonts), taken from where Debian's packages install them, else
// found through fontconfig, as named fonts are; text measurement. A font
// that cannot be found falls back to the system font.
#include <string>

#include "engine/display/text.h"

namespace engine::fonts {

struct TextSize {
  float width = 0, height = 0;
};

// Size of a text in content units; wrapWidth 0 = one line (explicit "\n"
// still breaks lines).
TextSize measure(const Font& font, float fontSize, const std::string& text, float wrapWidth);

// The font file a role resolves to ("" when none at all could be found).
std::string resolve(const Font& font);

}  // namespace engine::fonts
