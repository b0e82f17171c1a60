#include "care/new_pet.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/sound_setting.h"
#include "battle/growth.h"
#include "care/menu_list.h"
#include "care/settings_pet_screen.h"
#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/time/timer.h"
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
  bool beamStarted = false;
};

std::unique_ptr<NewPetWindow>& window() {
  static std::unique_ptr<NewPetWindow> open;
  if (open && open->list && open->list->isRemoved()) open.reset();  // went with its engine
  return open;
}

void revealDone() {
  NewPetWindow* w = window().get();
  if (!w) return;
  w->list->toFront();
  w->title->toFront();
}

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

bool isNewPetFledgar(std::string_view key) {
  return std::any_of(newPetChoices.begin(), newPetChoices.end(),
                     [key](const NewPetChoice& c) { return c.picture.empty() && c.key == key; });
}

void showNewPetSelection() {
  petscreen::pauseCareTick();
  petscreen::setMenuOpen(true);

  removeNewPetSelection();
  window() = std::make_unique<NewPetWindow>();
  NewPetWindow& w = *window();
  w.list = newMenuList({.sideways = true, .scrollWidth = kNewPetContentWidth, .scrollHeight = kNewPetContentHeight});
  w.list->name = kNewPetListName;

  for (int i = 1; i <= kNewPetChoiceCount; ++i) {
    const NewPetChoice& choice = newPetChoices[static_cast<std::size_t>(i - 1)];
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

    // The entry stops listening once chosen.
    std::weak_ptr<engine::Object> weakPicture = picture;
    auto id = std::make_shared<engine::ListenerId>(0);
    *id = onMenuRelease(picture, w.list, [i, weakPicture, id] {
      if (auto p = weakPicture.lock()) p->removeListener(*id);
      chooseEntry(i);
    });
  }

  w.title = display::newImageRect(nullptr, kTitleImage, kTitleWidth, kTitleHeight);
  w.title->name = kNewPetTitleName;
  w.title->x = kTitleX;
  w.title->y = kTitleY;

  w.list->toBack();
  w.title->toBack();
  w.reveal = playPanelReveal({.delayMs = kRevealDelayMs, .done = revealDone});
}

void removeNewPetSelection() {
  std::unique_ptr<NewPetWindow>& w = window();
  if (!w) return;
  w->reveal.remove();
  display::removeAndReset(w->list);
  display::removeAndReset(w->title);
  w.reset();
}

bool newPetSelectionOpen() { return window() != nullptr; }

void playSelectionBeam() {
  NewPetWindow* w = window().get();
  if (!w || w->beamStarted) return;
  w->beamStarted = true;
  app::playBeep();

  auto beam = display::newImageRect(nullptr, kBeamImage, kBeamWidth, kBeamHeight);
  beam->name = kSelectionBeamName;
  beam->x = kBeamX;
  beam->y = kBeamRestY - kBeamDrop;
  std::weak_ptr<engine::Image> weak = beam;
  engine::transition::to(beam, {.time = kBeamDropMs, .y = kBeamRestY, .onComplete = [weak] {
                                  auto b = weak.lock();
                                  if (!b || b->isRemoved()) return;
                                  engine::transition::to(b, {.time = kBeamWidenMs,
                                                             .xScale = kBeamWidenScale,
                                                             .onComplete = [weak] {
                                                               setUpNewPet();
                                                               auto b = weak.lock();
                                                               if (!b || b->isRemoved()) return;
                                                               b->toFront();
                                                               engine::transition::to(
                                                                   b, {.time = kBeamFadeMs,
                                                                       .alpha = 0.0f,
                                                                       .onComplete = [weak] {
                                                                         display::remove(weak.lock());
                                                                       }});
                                                             }});
                                }});
}

void setUpNewPet() {
  removeNewPetSelection();
  petscreen::rebuildPetSprite();
  const std::string species = save::currentSpecies();
  petscreen::setIsEgg(true);
  if (isNewPetFledgar(species)) petscreen::setIsEgg(false);
  battle::recomputeStats();  // the slot's level is still 0 here
  petscreen::setMenuOpen(false);
  petscreen::resumeCareTick();
  petscreen::resetPetToIdle();
  battle::startHatchingIfEgg();
  const int slot = save::currentSlot();
  save::setNewSaveArray(save::healthIndexBySlot[slot], save::kFullHealth);
  save::setSaveArray(save::levelKeys[slot], 1);
  engine::timer::after(kMenuOpenAgainAfterNewPetMs, [] { petscreen::setMenuOpen(false); });
}

}  // namespace care
