/*
 * Builds tightly packed, single-colour RGBA buffers, four bytes a pixel with no row padding, which
 * tests register as in-memory pictures.
 */
#include "render_fixture.h"

namespace render_test {

std::vector<std::uint8_t> solidPixels(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
    px[i + 3] = a;
  }
  return px;
}

}  // namespace render_test
