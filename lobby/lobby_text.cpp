#include "lobby/lobby_text.h"

namespace lobby {

bool isCleanText(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    char32_t code = 0;
    std::size_t length = 0;
    if (b < 0x80) {
      code = b;
      length = 1;
    } else if (b >= 0xC2 && b <= 0xDF) {
      code = b & 0x1F;
      length = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
      code = b & 0x0F;
      length = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
      code = b & 0x07;
      length = 4;
    } else {
      return false;  // a continuation byte first, or a byte no UTF-8 uses
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto c = static_cast<unsigned char>(text[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF))
      return false;
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) return false;
    i += length;
  }
  return true;
}

}  // namespace lobby
