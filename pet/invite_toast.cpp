/*
 * Holds an invitation back until the pet screen can show it, then draws and animates the toast.
 * Each attempt looks up the build in force, gives up if it is not standing, and either arms a
 * retry of itself or draws a group and starts its sequence. The timer, the group and the sequence
 * all belong to that build's scope, and nothing here keeps state between calls.
 */
#include "pet/invite_toast.h"

#include "battle/games_service.h"
#include "engine/display/display.h"
#include "engine/scene/sequence.h"
#include "pet/pet_screen_state.h"

namespace pet {
namespace {

constexpr float kCardHeight = 100, kCardY = 150, kCardRadius = 10, kFrameGrow = 10;
// The growth loop starts at 10 and adds 1 a pass, so the cap of 120 allows at most 110 passes; the
// text is tall enough at 100 - 30 = 70.
constexpr float kTextStartSize = 10, kTextMaxSize = 120, kTextLift = 30;

bool screenFree(const PetScreenBuild& b) {
  return !b.menuOpen && !b.foodMenuOpen && !b.statsOpen && !b.isBusy && !b.isEgg;
}

std::string toastLine(const std::optional<std::string>& name) {
  return name ? "New Invitation From " + *name : std::string("New Invitation");
}

}  // namespace

void showInviteToast(const std::optional<std::string>& name) {
  const PetScreenBuild& b = build();
  const engine::Scope& scope = b.scope();
  if (!b.standing()) return;
  if (!screenFree(b)) {
    // Captures a copy of the name and not the build, so the retry owns its text and looks the
    // build up afresh.
    scope.after(kToastRetryMs, [name] { showInviteToast(name); });
    return;
  }
  const float width = engine::display::contentWidth() / 1.5f;
  auto group = scope.own(engine::display::newGroup());
  group->name = kInviteToastName;
  auto frame = engine::display::newRoundedRect(group, -width / 2, kCardY, width + kFrameGrow,
                                               kCardHeight + kFrameGrow, kCardRadius);
  frame->setFillColor(0, 95.0f / 255, 203.0f / 255);
  auto card = engine::display::newRoundedRect(group, -width / 2, kCardY, width, kCardHeight, kCardRadius);
  card->setFillColor(1, 1, 1);
  auto text = engine::display::newText({.parent = group,
                                        .text = toastLine(name),
                                        .x = -width / 2,
                                        .y = kCardY + 5,
                                        .width = width - 20,
                                        .font = gameFont,
                                        .fontSize = kTextStartSize,
                                        .align = engine::TextAlign::Center,
                                        .color = {0, 0, 0, 1}});
  // Grows until the wrapped text fills the card less 30 (bounded, should a
  // font measure nothing).
  while (text->height() < kCardHeight - kTextLift && text->fontSize() < kTextMaxSize)
    text->setFontSize(text->fontSize() + 1);

  const float startX = group->x;
  // With width 400 and startX 0 the group slides to 400, waits, then goes to -200, further left
  // than it began, before it is removed.
  scope.sequence()
      .to(group, {.time = kToastSlideMs, .x = startX + width})
      .wait(kToastStayMs)
      .to(group, {.time = kToastSlideMs, .x = startX - width / 2})
      .call([group] { engine::display::remove(group); })
      .start();
}

void installInviteToast() {
  battle::gamesService.showInviteNotification = [](const std::optional<std::string>& name) { showInviteToast(name); };
}

}  // namespace pet
