/*
 * Carries out on the pet screen what the settings screens ask for, in many cases by a plain call
 * into the pet code. The rebuilding functions remove the old object, store the new one in the same
 * shared pointer and then see to its place in the drawing order.
 */
#include "care/settings_pet_screen.h"

#include <algorithm>

#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "pet/themes.h"

namespace care::petscreen {

void setMenuOpen(bool open) { pet::build().menuOpen = open; }
bool menuOpen() { return pet::build().menuOpen; }

void pauseCareTick() { pet::pauseCareTick(); }
void resumeCareTick() { pet::resumeCareTick(); }

void resetPetToIdle() { pet::resetPetToIdle(); }

void standPetAtHome() {
  auto& sprite = pet::petSprite;
  // With no sprite, or one already removed, there is nothing to pose.
  if (!sprite || sprite->isRemoved()) return;
  sprite->setSequence("standing");
  sprite->x = pet::kPetHomeX;
  sprite->y = pet::petHomeY();
  sprite->play();
}

void drawPoops() { pet::drawPoops(); }
void removePoops() { pet::removePoops(); }

void rebuildPetSprite() {
  // The new pet takes the old one's place in the drawing order.
  engine::GroupPtr parent;
  std::size_t index = 0;
  if (auto& old = pet::petSprite; old && !old->isRemoved()) {
    parent = old->parent();
    if (parent) {
      const auto& children = parent->children();
      // The place is looked up before the removal, while the old sprite is still a child. If it is
      // third of five, index is 2; four children remain and the new sprite goes in at 2.
      index = static_cast<std::size_t>(std::find(children.begin(), children.end(), old) - children.begin());
    }
    engine::display::remove(old);
  }
  pet::makePetSprite();
  auto& sprite = pet::petSprite;
  if (!sprite) return;
  // The cap keeps the index valid if the parent has fewer children by now. Without a standing
  // parent the sprite stays where makePetSprite put it.
  if (parent && !parent->isRemoved()) parent->insert(std::min(index, parent->numChildren()), sprite);
  sprite->play();
}

void setIsEgg(bool isEgg) { pet::setIsEgg(isEgg); }
bool isEgg() { return pet::getIsEgg(); }

void rebuildBackground() {
  auto& background = pet::build().backgroundImage;
  engine::display::removeAndReset(background);
  background = pet::newBackgroundImage();
  background->toBack();
}

void setBackground(const char* path) { pet::setBackground(path); }
void setButtonTheme(int theme) { pet::setButtonTheme(theme); }
int getButtonTheme() { return pet::buttonThemeOrDefault(); }

void redrawButtonOverlays(int theme) {
  struct Overlay {
    std::shared_ptr<engine::Image>* picture;
    std::shared_ptr<engine::Image> (*make)(int);
  };
  const Overlay overlays[] = {
      {&pet::themeOverlayStats, pet::newStatsButton},     {&pet::themeOverlayFood, pet::newFoodButton},
      {&pet::themeOverlayClean, pet::newCleanButton},     {&pet::themeOverlayMedical, pet::newMedicalButton},
      {&pet::themeOverlayBattle, pet::newBattleButton},
  };
  for (const Overlay& o : overlays) {
    // picture points at the pet screen's own pointer, so the assignment below replaces what the
    // pet code holds, not a copy.
    engine::display::removeAndReset(*o.picture);
    *o.picture = o.make(theme);
    if (pet::actionButtonGroup && !pet::actionButtonGroup->isRemoved()) pet::actionButtonGroup->insert(*o.picture);
  }
}

}  // namespace care::petscreen
