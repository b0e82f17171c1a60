/*
 * Takes down the boot backdrop, then puts one centred text on the screen. It keeps no pointer to
 * the text, which later code can know by its name.
 */
#include "app/start_game_placeholder.h"

#include "app/boot_screen.h"
#include "engine/display/display.h"

namespace app {

void startGamePlaceholder() {
  removeBootBackground();
  auto text = engine::display::newText({
      .text = kPetScreenPlaceholderText,
      .x = engine::display::contentCenterX(),
      .y = engine::display::contentCenterY(),
      .font = engine::Font::pixel(),
      .fontSize = 48,
      .align = engine::TextAlign::Center,
  });
  text->name = "petScreenPlaceholder";
}

}  // namespace app
