/*
 * Shows a sideways list of pets to choose from and turns the choice into the current slot's new
 * pet. A tap saves the species key and starts the beam; once the beam has widened, the window is
 * removed and the pet screen is set up from the saved key. The save is thus the only link between
 * the tap and the set-up. One slot holds the open window, and its null pointer tells late
 * callbacks that the window has gone.
 */
#include "care/new_pet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/sound_setting.h"
#include "battle/growth.h"
#include "care/menu_list.h"
#include "care/settings_pet_screen.h"
#include "care/care_state.h"
#include "engine/display/display.h"
#include "engine/scene/sequence.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/sprite_builders.h"

namespace care {
namespace {

namespace display = engine::display;

constexpr const char* kTitleImage = "MISCimages/title.png";
constexpr float kTitleWidth = 588, kTitleHeight = 88, kTitleX = 320, kTitleY = 200;
constexpr const char* kBeamImage = "MISCimages/beam.png";
constexpr float kBeamWidth = 98, kBeamHeight = 1500, kBeamX = 320, kBeamRestY = 480, kBeamDrop = 1600;
constexpr float kBeamWidenScale = 40;
constexpr double kRevealDelayMs = 10;

struct NewPetWindow {
  MenuListPtr list;
  std::shared_ptr<engine::Image> title;
  Reveal reveal;
  // Set by the first choice and never cleared; a reopened window starts with a fresh value.
  bool beamStarted = false;
};

PanelSlot<NewPetWindow>& windowSlot() {
  static PanelSlot<NewPetWindow> slot;
  return slot;
}
std::unique_ptr<NewPetWindow>& window() { return windowSlot().open; }

// Raises the list and the title, which waited at the back while the panel grew in front of them.
void revealDone() {
  NewPetWindow* w = window().get();
  if (!w) return;
  w->list->toFront();
  w->title->toFront();
}

// Takes the 1-based entry number, so 14 reads element 13. The key must be saved before the beam
// starts, because setUpNewPet learns the species from the save.
void chooseEntry(int index) {
  if (!window()) return;
  const NewPetChoice& choice = newPetChoices[static_cast<std::size_t>(index - 1)];
  save::setSaveArray(save::speciesKeys[save::currentSlot()], std::string(choice.key));
  playSelectionBeam();
}

engine::ObjectPtr newEntryPicture(const NewPetChoice& choice, float x) {
  if (!choice.picture.empty()) {
    auto egg = display::newImageRect(nullptr, std::string(choice.picture), kNewPetEggWidth, kNewPetEggHeight);
    egg->x = x;
    egg->y = kNewPetPictureY;
    egg->xScale = egg->yScale = kNewPetScale;
    return egg;
  }
  const float scale = choice.key == "foxelle" ? kNewPetFoxelleScale : kNewPetScale;
  return species::newSpeciesSprite(choice.key, x, kNewPetPictureY, scale, scale);
}

}  // namespace

// An egg's key gives false although it is in the table: only entries without a still picture
// count.
bool isNewPetFledgar(std::string_view key) {
  return std::any_of(newPetChoices.begin(), newPetChoices.end(),
                     [key](const NewPetChoice& c) { return c.picture.empty() && c.key == key; });
}

// Pauses the care tick and sets menuOpen; setUpNewPet undoes both, whereas removeNewPetSelection
// alone leaves them as they are.
void showNewPetSelection() {
  petscreen::pauseCareTick();
  petscreen::setMenuOpen(true);

  removeNewPetSelection();
  NewPetWindow& w = windowSlot().reopen();
  const engine::Scope& scope = windowSlot().scope;
  w.list = scope.own(
      newMenuList({.sideways = true, .scrollWidth = kNewPetContentWidth, .scrollHeight = kNewPetContentHeight}));
  w.list->name = kNewPetListName;

  for (int i = 1; i <= kNewPetChoiceCount; ++i) {
    const NewPetChoice& choice = newPetChoices[static_cast<std::size_t>(i - 1)];
    // Entry 1 sits at x 300 and entry 14 at 300 + 640 * 13 = 8620, inside the 8940-wide content.
    const float x = kNewPetFirstX + kNewPetSpacing * static_cast<float>(i - 1);
    auto picture = newEntryPicture(choice, x);
    picture->name = kNewPetEntryName + std::to_string(i);
    w.list->insert(picture);
    auto name = display::newText({
        .text = std::string(choice.name),
        .x = x,
        .y = kNewPetNameY,
        .font = engine::Font::pixel(),
        .fontSize = i == 6 ? kNewPetLongNameSize : kNewPetNameSize,
        .align = engine::TextAlign::Center,
    });
    name->name = kNewPetNameName + std::to_string(i);
    w.list->insert(name);

    // The entry stops listening once chosen (the listener runs only while
    // the picture that holds it stands).
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = onMenuRelease(picture, w.list, [i, target = picture.get(), id] {
      // The id is shared because it is known only after the listener has been made. The picture is
      // held by raw pointer, so its own listener does not keep it alive.
      target->removeListener(*id);
      chooseEntry(i);
    });
  }

  w.title = scope.own(display::newImageRect(nullptr, kTitleImage, kTitleWidth, kTitleHeight));
  w.title->name = kNewPetTitleName;
  w.title->x = kTitleX;
  w.title->y = kTitleY;

  w.list->toBack();
  w.title->toBack();
  w.reveal = playPanelReveal(scope, {.delayMs = kRevealDelayMs, .done = revealDone});
}

void removeNewPetSelection() {
  std::unique_ptr<NewPetWindow>& w = window();
  if (!w) return;
  // Stops the reveal first, so its panel goes and revealDone cannot run for a removed window.
  w->reveal.remove();
  display::removeAndReset(w->list);
  display::removeAndReset(w->title);
  windowSlot().scope.close();  // the values go with it
}

bool newPetSelectionOpen() { return window() != nullptr; }

void playSelectionBeam() {
  NewPetWindow* w = window().get();
  // Later taps still save their key but stop here, so one window never runs two beams.
  if (!w || w->beamStarted) return;
  w->beamStarted = true;
  app::playBeep();

  // The beam outlives the window (setUpNewPet removes it), so it runs in the
  // pet screen's own scope.
  const engine::Scope& screen = pet::screenScope();
  auto beam = screen.own(display::newImageRect(nullptr, kBeamImage, kBeamWidth, kBeamHeight));
  beam->name = kSelectionBeamName;
  beam->x = kBeamX;
  beam->y = kBeamRestY - kBeamDrop;
  // The set-up runs 300 + 1600 = 1900 ms after the choice, when the beam is 98 * 40 = 3920 wide
  // and hides the swap. The beam is then raised above the rebuilt pet before it fades.
  screen.sequence()
      .to(beam, {.time = kBeamDropMs, .y = kBeamRestY})
      .to(beam, {.time = kBeamWidenMs, .xScale = kBeamWidenScale})
      .call([beam] {
        setUpNewPet();
        beam->toFront();
      })
      .to(beam, {.time = kBeamFadeMs, .alpha = 0.0f})
      .call([beam] { display::remove(beam); })
      .start();
}

void setUpNewPet() {
  // Closing the window first makes chooseEntry ignore further taps, so the saved species stays the
  // one set up here.
  removeNewPetSelection();
  petscreen::rebuildPetSprite();
  const std::string species = save::currentSpecies();
  petscreen::setIsEgg(true);
  // The egg flag must be settled before startHatchingIfEgg below.
  if (isNewPetFledgar(species)) petscreen::setIsEgg(false);
  battle::recomputeStats();  // the slot's level is still 0 here
  petscreen::setMenuOpen(false);
  petscreen::resumeCareTick();
  petscreen::resetPetToIdle();
  battle::startHatchingIfEgg();
  const int slot = save::currentSlot();
  save::setNewSaveArray(save::healthIndexBySlot[slot], save::kFullHealth);
  save::setSaveArray(save::levelKeys[slot], 1);
  pet::screenScope().after(kMenuOpenAgainAfterNewPetMs, [] { petscreen::setMenuOpen(false); });
}

}  // namespace care
