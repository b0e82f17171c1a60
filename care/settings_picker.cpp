#include "care/settings_picker.h"

#include <memory>
#include <utility>

#include "app/light_flash.h"
#include "app/sound_setting.h"
#include "care/menu_list.h"
#include "care/settings_menu.h"
#include "care/settings_pet_screen.h"
#include "engine/display/display.h"

namespace care {
namespace {

namespace display = engine::display;

struct Picker {
  PickerOptions options;
  Reveal reveal;
  bool choiceMade = false;  // the light has started: the picker takes no more returns
};

std::unique_ptr<Picker>& picker() {
  static std::unique_ptr<Picker> open;
  if (open && !settingsMenu().list) open.reset();  // its list went with the pet screen
  return open;
}

void revealDone() {
  SettingsMenu& m = settingsMenu();
  if (!m.list) return;
  m.list->toFront();
  if (m.backButton) m.backButton->toFront();
  m.list->setIsLocked(false);
}

// After the light has faded: the pet screen is the player's again.
void returnToPetScreen() {
  petscreen::resetPetToIdle();
  petscreen::setMenuOpen(false);
  petscreen::resumeCareTick();
  petscreen::drawPoops();
}

void choose(const PickerChoice& choice) {
  Picker* p = picker().get();
  if (!p) return;
  if (choice.store) choice.store();
  if (p->choiceMade) return;  // stored; the light on its way shows it
  p->choiceMade = true;
  auto redraw = p->options.redraw;
  app::playLightFlash({
      .onOpaque =
          [redraw] {
            removePicker();
            if (redraw) redraw();
          },
      .onFaded = returnToPetScreen,
  });
}

}  // namespace

void showPicker(PickerOptions options) {
  detachSettingsBack();
  petscreen::setMenuOpen(true);

  // The menu's list scrolls up and down only; the picker's row scrolls
  // sideways, so it gets a list of its own in the same place.
  SettingsMenu& m = settingsMenu();
  display::removeAndReset(m.list);
  m.list = m.scope.own(newMenuList({.sideways = true}));
  m.list->name = kSettingsListName;
  if (!m.backButton) {
    m.backButton = m.scope.own(newMenuBackButton());
    m.backButton->name = kSettingsBackButtonName;
  }

  picker() = std::make_unique<Picker>();
  Picker& p = *picker();
  p.options = std::move(options);

  for (std::size_t i = 0; i < p.options.choices.size(); ++i) {
    const PickerChoice& c = p.options.choices[i];
    const std::string number = std::to_string(i + 1);
    auto picture = display::newImageRect(nullptr, c.picture, c.pictureWidth, c.pictureHeight);
    picture->name = p.options.pictureName + number;
    m.list->insert(picture);
    picture->x = c.x;
    picture->y = c.y;
    picture->xScale = picture->yScale = kPickerPictureScale;
    auto label = display::newText({
        .text = c.label,
        .x = c.x,
        .y = c.labelY,
        .font = engine::Font::system(),
        .fontSize = kPickerLabelSize,
        .align = engine::TextAlign::Center,
        .color = {1, 1, 1, 1},
    });
    label->name = p.options.labelName + number;
    m.list->insert(label);
    onMenuRelease(
        picture, m.list, [i] {
          if (Picker* open = picker().get(); open && i < open->options.choices.size()) choose(open->options.choices[i]);
        });
  }

  m.backListener = onBackRelease(m.backButton, [] {
    if (Picker* open = picker().get(); open && !open->choiceMade) onPickerBack();
  });

  // The reveal: the list waits behind the pet screen while a black panel grows.
  m.list->setIsLocked(true);
  m.list->toBack();
  p.reveal = playPanelReveal(m.scope, {.delayMs = p.options.revealDelayMs, .done = revealDone});
}

void removePicker() {
  SettingsMenu& m = settingsMenu();
  display::removeAndReset(m.backButton);
  m.backListener = 0;
  if (picker()) picker()->reveal.remove();
  display::removeAndReset(m.list);
}

void onPickerBack() {
  SettingsMenu& m = settingsMenu();
  display::removeAndReset(m.backButton);
  app::playBeep();
  petscreen::setMenuOpen(false);
  petscreen::resetPetToIdle();
  removePicker();
  picker().reset();
  petscreen::resumeCareTick();
  showSettingsMenu();
}

bool pickerOpen() { return picker() != nullptr && settingsMenu().list != nullptr; }

}  // namespace care
