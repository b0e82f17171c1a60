/*
 * Shows the starters in a sideways list, stores the chosen one in the current save slot and opens
 * the pet screen. One static StarterScreen holds the display objects and the choice lock; the
 * hint's callbacks fetch it through screen() and return when it is empty, so they may fire late. A
 * tap goes from onStarterTouch to chooseStarter, which saves and starts a light flash; once that
 * is opaque, handOverToPetScreen swaps the screens.
 */
#include "app/starter_select.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/boot_screen.h"
#include "app/light_flash.h"
#include "engine/anim/transition.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/time/timer.h"
#include "engine/widgets/widgets.h"
#include "pet/pet_screen.h"
#include "save/save.h"
#include "text/localisation.h"

namespace app {
namespace {

namespace display = engine::display;
using engine::TouchEvent;
using engine::TouchPhase;

// What the five open starters store: their line's egg.
constexpr std::array<std::string_view, 5> kStarterEggs{"nibboEgg", "jellopEgg", "driftleEgg", "blobbitEgg",
                                                      "seedleEgg"};

constexpr const char* kArrowImage = "MISCimages/arrow.png";
constexpr float kArrowWidth = 223, kArrowHeight = 61;
constexpr const char* kHandImage = "MISCimages/hand.png";
constexpr float kHandWidth = 68, kHandHeight = 81;
constexpr float kHintX = 320, kHintY = 476;
constexpr float kHintScale = 1.2f;
constexpr float kTitleStartX = 960, kTitleY = 960, kTitleEndX = 325;
constexpr int kGenEvolutionLineFlag = 16;

struct StarterScreen {
  std::shared_ptr<engine::widget::ScrollView> list;
  std::shared_ptr<engine::Text> title;
  std::shared_ptr<engine::Image> arrow, hand;
  bool chosen = false;  // the first choice locks the screen
};

// A screen whose list is gone with the engine that showed it is closed.
std::unique_ptr<StarterScreen>& screen() {
  static std::unique_ptr<StarterScreen> open;
  // The list is still null when showStarterSelection fetches its new screen, so it is tested
  // before isRemoved is called on it.
  if (open && open->list && open->list->isRemoved()) open.reset();
  return open;
}

// Can run again once the hint is gone, from a later swipe or from the choice; both pointers are
// null by then.
void removeHint() {
  if (!screen()) return;
  display::removeAndReset(screen()->arrow);
  display::removeAndReset(screen()->hand);
}

// One slide of the hand along the arrow, then the other way, for as long as
// the hand is there.
void slideHand(bool toLeftEnd) {
  StarterScreen* s = screen().get();
  if (!s || !s->hand || !s->arrow) return;
  // The ends are measured from the arrow's middle: with a content width of 240 and x at 320, the
  // hand slides to 200, then to 440, and back.
  const float halfArrow = s->arrow->contentWidth() / 2;
  const float target = toLeftEnd ? s->arrow->x - halfArrow : s->arrow->x + halfArrow;
  // The hand's own slide: removing the hand cancels it.
  engine::transition::to(s->hand, {.time = kStarterHintSlideMs, .x = target, .onComplete = [toLeftEnd] {
                                     slideHand(!toLeftEnd);
                                   }});
}

void startHint() {
  StarterScreen* s = screen().get();
  if (!s || !s->hand || !s->arrow) return;  // a choice came first
  // The arrow is raised first, so that the hand ends up above it.
  s->arrow->toFront();
  s->hand->toFront();
  // The hand starts at 320 + 111.5 = 431.5, towards the arrow's right end, so its first slide goes
  // left.
  slideHand(true);
}

void handOverToPetScreen() {
  // Moving the pointer out empties screen() first, so the screen already counts as closed while
  // its objects are removed and the pet screen is built.
  std::unique_ptr<StarterScreen> closing = std::move(screen());
  if (closing) {
    display::removeAndReset(closing->title);
    display::removeAndReset(closing->list);
    display::removeAndReset(closing->arrow);
    display::removeAndReset(closing->hand);
  }
  removeBootBackground();
  pet::startGame();
}

// The first valid choice wins: chosen is never cleared while this screen lives, so further taps
// during the flash change nothing. A locked or out-of-range index returns before anything is
// locked or saved.
void chooseStarter(int index) {
  StarterScreen* s = screen().get();
  const auto key = starterKey(index);
  if (!s || s->chosen || !key) return;
  s->chosen = true;
  if (s->list) s->list->setIsLocked(true);
  removeHint();

  const int slot = save::currentSlot();
  // The egg and level 1 are stored before the flash starts, so they are in place when
  // pet::startGame runs at its opaque moment.
  save::setSaveArray(save::speciesKeys[slot], std::string(*key));
  save::setSaveArray(save::levelKeys[slot], 1);
  save::setNewNewSaveArray(kGenEvolutionLineFlag, false);
  engine::print("save zindle evolution line = " + save::getNewNewSaveArray(kGenEvolutionLineFlag).dump());

  playLightFlash({.onOpaque = handOverToPetScreen, .holdMs = kStarterFlashHoldMs});
}

// Open starters: a touch acts on release, and one that moves more than 5
// units is handed to the list, which scrolls with it.
bool onStarterTouch(int index, const std::weak_ptr<engine::widget::ScrollView>& weakList, const TouchEvent& e) {
  switch (e.phase) {
    case TouchPhase::Began: break;
    case TouchPhase::Moved:
      // Weak: the list holds the starters that hold this listener.
      if (engine::widget::movedBeyondHandOver(e))
        if (auto list = weakList.lock()) list->takeFocus(e);
      break;
    case TouchPhase::Ended: chooseStarter(index); break;
    case TouchPhase::Cancelled: break;
  }
  // Every phase is claimed, so a tap on an open starter does not also count as a touch on the
  // list.
  return true;
}

// The sheet is two frames stacked one above the other: frames of 40 x 50 need a sheet of 40 x 100.
std::shared_ptr<engine::Sprite> newStarterSprite(const Starter& starter) {
  const engine::GridSheetLayout layout{
      .width = static_cast<double>(starter.frameWidth),
      .height = static_cast<double>(starter.frameHeight),
      .numFrames = 2,
      .sheetContentWidth = starter.frameWidth,
      .sheetContentHeight = 2 * starter.frameHeight,
  };
  auto sheet = engine::newImageSheet(std::string(starter.sheet), layout);
  return display::newSprite(nullptr, sheet, {{.name = "standing", .frames = {1, 2}, .time = 1000, .loopCount = 0}});
}

}  // namespace

std::optional<std::string_view> starterKey(int index) {
  // Indices count from 1, and the range is tested before the index is used on kStarters. Index 0
  // gives no value.
  if (index < 1 || index > kStarterCount) return std::nullopt;
  if (isLockedStarter(kStarters[static_cast<std::size_t>(index - 1)].species)) return std::nullopt;
  // Only five eggs exist, so an open starter placed sixth or later has no key, and this keeps the
  // lookup inside the array.
  if (index > static_cast<int>(kStarterEggs.size())) return std::nullopt;
  return kStarterEggs[static_cast<std::size_t>(index - 1)];
}

bool isLockedStarter(std::string_view species) {
  return std::find(lockedStarters.begin(), lockedStarters.end(), species) != lockedStarters.end();
}

void showStarterSelection() {
  if (screen()) return;
  screen() = std::make_unique<StarterScreen>();
  StarterScreen& s = *screen();

  // The hint starts hidden behind the backdrop.
  s.arrow = display::newImageRect(nullptr, kArrowImage, kArrowWidth, kArrowHeight);
  s.arrow->name = kStarterArrowName;
  s.arrow->x = kHintX;
  s.arrow->y = kHintY;
  s.hand = display::newImageRect(nullptr, kHandImage, kHandWidth, kHandHeight);
  s.hand->name = kStarterHandName;
  s.hand->x = kHintX + kArrowWidth / 2;  // the arrow's right end, before scaling
  s.hand->y = kHintY;
  s.arrow->toBack();
  s.hand->toBack();
  s.arrow->scale(kHintScale, kHintScale);
  s.hand->scale(kHintScale, kHintScale);

  s.list = engine::widget::newScrollView({
      .x = display::contentCenterX(),
      .y = display::contentCenterY(),
      .width = display::kContentWidth,
      .height = display::kContentHeight,
      .verticalScrollDisabled = true,
      .isBounceEnabled = true,
  });
  s.list->name = kStarterListName;
  // A touch that the list itself takes (a swipe, or a locked starter) ends
  // the hint when it ends.
  s.list->addTouchListener([](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) removeHint();
    return false;
  });

  std::weak_ptr<engine::widget::ScrollView> weakList = s.list;
  for (int i = 1; i <= kStarterCount; ++i) {
    const Starter& starter = kStarters[static_cast<std::size_t>(i - 1)];
    auto sprite = newStarterSprite(starter);
    sprite->name = std::string(kStarterSpriteName) + std::to_string(i);
    s.list->insert(sprite);
    // Starter 1 stands at 320 and starter 3 at 320 plus twice the spacing. The names further down
    // use the same formula, so the two must change together to stay aligned.
    sprite->x = 320 + kStarterSpacing * static_cast<float>(i - 1);
    sprite->y = kStarterY;
    sprite->scale(starter.scale, starter.scale);
    sprite->setSequence("standing");
    sprite->play();
    // A locked starter is shown half transparent and gets no listener, so it cannot reach
    // chooseStarter.
    if (isLockedStarter(starter.species)) {
      engine::print("found locked name");
      sprite->alpha = 0.5f;
    } else {
      sprite->addTouchListener([i, weakList](const TouchEvent& e) { return onStarterTouch(i, weakList, e); });
    }
  }

  s.title = display::newText({
      .text = std::string(text::currentStrings()[text::strTapToChoose]),
      .x = kTitleStartX,
      .y = kTitleY,
      .font = engine::Font::pixel(),
      .fontSize = kStarterTitleSize,
      .align = engine::TextAlign::Center,
  });
  s.title->name = kStarterTitleName;
  if (s.title->width() > kStarterTitleMaxWidth) {
    // The factor brings the title to exactly the fit width: for a fit width of 600, a title 800
    // wide would be scaled by 0.75.
    const float fit = kStarterTitleFitWidth / s.title->width();
    s.title->scale(fit, fit);
  }

  for (int i = 1; i <= kStarterCount; ++i) {
    auto name = display::newText({
        .text = std::string(kStarters[static_cast<std::size_t>(i - 1)].name),
        .x = 320 + kStarterSpacing * static_cast<float>(i - 1),
        .y = kStarterNameY,
        .font = engine::Font::pixel(),
        .fontSize = kStarterNameSize,
        .align = engine::TextAlign::Center,
    });
    name->name = std::string(kStarterNameName) + std::to_string(i);
    s.list->insert(name);
  }

  // The list begins one spacing to the right, carrying the sprites and names with it. It slides to
  // 320 in the same time as the title goes from 960 to 325, so both arrive together.
  s.list->x += kStarterSpacing;
  engine::transition::to(s.list, {.time = kStarterSlideMs, .x = 320.0f});
  engine::transition::to(s.title, {.time = kStarterSlideMs, .x = kTitleEndX});
  // The timer is not cancelled when a swipe or a choice removes the hint early; startHint then
  // finds null pointers and returns.
  engine::timer::after(kStarterHintDelayMs, startHint);
}

// Asking goes through screen(), which first discards a screen whose list has been removed, so such
// a screen reports as closed.
bool starterScreenOpen() { return screen() != nullptr; }

}  // namespace app
