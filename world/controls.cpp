/*
 * Builds the on-screen arrows and the A and B buttons, and turns touches on them into state of the
 * current visit: held flags, the run's movement and the player's walking animation. createDpad and
 * createABButtons store their groups in the visit and must run before attachControls, which hangs
 * listeners on them. The listeners belong to the visit's scope. The arrows' listener ids are also
 * kept, so that the arrows can be detached and attached again on their own.
 */
#include "world/controls.h"

#include <functional>
#include <string>

#include "engine/display/display.h"
#include "pet/pet_screen_state.h"
#include "world/inhabitants.h"
#include "world/visit_state.h"
#include "world/world_shell.h"
#include "world/world_step.h"

namespace world {
namespace {

using namespace engine;

// All four arrows share this drawing, which points up at rotation 0. The rotation turns the whole
// group, so the square and the mark stay together.
GroupPtr makeArrow(const GroupPtr& parent, float rotation) {
  auto arrow = display::newGroup(parent);
  auto square = display::newRoundedRect(arrow, 0, 0, 100, 100, 10);
  square->setFillColor(Fill::solid(worldStyle.btnColor));
  square->strokeColor = worldStyle.line;
  square->strokeWidth = 10;
  auto mark = display::newPolygon(arrow, 0, 0, {{-20, -10}, {20, -10}, {0, 30}});
  mark->setFillColor(Fill::solid(worldStyle.line));
  mark->strokeColor = worldStyle.line;
  mark->strokeWidth = 20;
  mark->rotation = 180;  // points up
  arrow->scale(0.75f, 0.75f);
  arrow->rotation = rotation;
  return arrow;
}

GroupPtr makeRoundButton(const GroupPtr& parent, const std::string& letter) {
  auto button = display::newGroup(parent);
  auto circle = display::newCircle(button, 0, 0, 50);
  circle->setFillColor(Fill::solid(worldStyle.btnColor));
  circle->strokeColor = worldStyle.line;
  circle->strokeWidth = 5;
  auto text = display::newText({.parent = button, .text = letter, .x = 5, .y = 0, .font = pet::gameFont,
                                .fontSize = 30, .color = worldStyle.line});
  (void)text;
  return button;
}

// What sets one arrow apart from the others, so that onArrow can serve all four. held is a pointer
// to the visit's flag for that direction, movement is the heading in degrees as text, clockwise
// from up, and walk and stop name the sprite's sequences.
struct ArrowKind {
  bool WorldVisit::*held;
  const char* movement;
  const char* walk;
  const char* stop;
};
const ArrowKind kUp{&WorldVisit::upHeld, "0", "up", "up stop"};
const ArrowKind kRight{&WorldVisit::rightHeld, "90", "right", "right stop"};
const ArrowKind kDown{&WorldVisit::downHeld, "180", "down", "down stop"};
const ArrowKind kLeft{&WorldVisit::leftHeld, "270", "left", "left stop"};

// One screen-wide watcher per "moved": the first touch that reaches it away
// from the arrow stops the walk (the held flags stay as they are). The arrow
// lives as long as the visit, and the watcher closes with the visit's scope.
void armSlideOff(const ObjectPtr& arrow, const ArrowKind& kind) {
  WorldVisit& v = currentVisit();
  // The watcher has to remove itself, but its id is known only once onTouch has returned. The
  // shared value lets the lambda read the id that is filled in afterwards.
  auto id = std::make_shared<ListenerId>(0);
  *id = v.scope().onTouch([id, arrow, stop = kind.stop](const TouchEvent& e) {
    if (arrow->contentBounds().contains(e.x, e.y)) return false;
    WorldVisit& v = currentVisit();
    if (v.playerSprite) {
      v.playerSprite->setSequence(stop);
      v.playerSprite->pause();
    }
    worldRun().movement.clear();
    v.scope().removeListener(*id);
    return false;
  });
}

bool onArrow(const TouchEvent& e, const ArrowKind& kind, const ObjectPtr& arrow) {
  WorldVisit* vp = visit();
  if (!vp) return true;
  WorldVisit& v = *vp;
  switch (e.phase) {
    case TouchPhase::Began:
      // While npcLock is set, a new press changes nothing: no flag is set and no encounter check
      // runs.
      if (v.npcLock) return true;
      v.arrowHeld = true;
      // The checks run with arrowHeld already set but before this arrow's own flag.
      // worldControlsEnabled is read after them, so a change they make to it counts for this same
      // press.
      runEncounterChecks();
      v.*kind.held = true;
      if (v.worldControlsEnabled && v.playerSprite) {
        worldRun().movement = kind.movement;
        v.playerSprite->setSequence(kind.walk);
        v.playerSprite->play();
      }
      return true;
    case TouchPhase::Moved:
      if (v.worldControlsEnabled && !v.npcLock) armSlideOff(arrow, kind);
      return true;
    case TouchPhase::Cancelled:
      // A cancelled touch is handled as a release only while the controls are on and there is no
      // NPC lock; otherwise the flags stay as they are.
      if (!v.worldControlsEnabled || v.npcLock) return true;
      [[fallthrough]];
    case TouchPhase::Ended:
      // A release clears the flags even when the controls are off, so the arrow does not still
      // count as held when they come back on. Movement and animation are touched only while the
      // controls are on.
      v.arrowHeld = false;
      v.*kind.held = false;
      if (v.worldControlsEnabled && v.playerSprite) {
        worldRun().movement.clear();
        v.playerSprite->setSequence(kind.stop);
        v.playerSprite->pause();
      }
      return true;
  }
  return true;
}

}  // namespace

bool onUpTouch(const TouchEvent& e) { return onArrow(e, kUp, currentVisit().upArrow); }
bool onRightTouch(const TouchEvent& e) { return onArrow(e, kRight, currentVisit().rightArrow); }
bool onDownTouch(const TouchEvent& e) { return onArrow(e, kDown, currentVisit().downArrow); }
bool onLeftTouch(const TouchEvent& e) { return onArrow(e, kLeft, currentVisit().leftArrow); }

bool onAButtonState(const TouchEvent& e) {
  WorldVisit& v = currentVisit();
  if (e.phase == TouchPhase::Began) v.aPressed = true;
  if (e.phase == TouchPhase::Ended) {
    // Letting go starts the press count afresh for the next press.
    v.aPressCount = 0;
    v.aPressed = false;
  }
  return true;
}

bool onBButtonState(const TouchEvent& e) {
  WorldVisit& v = currentVisit();
  if (e.phase == TouchPhase::Began) v.bPressed = true;
  if (e.phase == TouchPhase::Ended) v.bPressed = false;
  return true;
}

GroupPtr createDpad() {
  WorldVisit& v = currentVisit();
  auto pad = display::newGroup(v.screen.group());
  pad->name = "worldDpad";
  v.upArrow = makeArrow(pad, 0);
  // The up arrow is made first because its width sets the spacing for all four: with an arrow 80
  // wide, each centre lies 92 from the middle of the pad.
  const float offset = 1.15f * v.upArrow->contentWidth();
  v.upArrow->y = -offset;
  v.downArrow = makeArrow(pad, 180);
  v.downArrow->y = offset;
  v.leftArrow = makeArrow(pad, 270);
  v.leftArrow->x = -offset;
  v.rightArrow = makeArrow(pad, 90);
  v.rightArrow->x = offset;
  v.upArrow->name = "worldUpArrow";
  v.downArrow->name = "worldDownArrow";
  v.leftArrow->name = "worldLeftArrow";
  v.rightArrow->name = "worldRightArrow";
  // Placed last, since the pad has its full size only once the arrows are in position. Its centre
  // is 0.6 widths from the left edge, which leaves a margin of 0.1 widths.
  pad->x = 0.6f * pad->contentWidth();
  pad->y = display::contentHeight() - 0.65f * pad->contentHeight();
  return pad;
}

GroupPtr createABButtons() {
  WorldVisit& v = currentVisit();
  auto group = display::newGroup(v.screen.group());
  group->name = "worldABButtons";
  v.aButton = makeRoundButton(group, "A");
  v.bButton = makeRoundButton(group, "B");
  v.aButton->name = "worldAButton";
  v.bButton->name = "worldBButton";
  v.aButton->x += 0.8f * v.aButton->contentWidth();
  v.bButton->x -= 0.8f * v.bButton->contentWidth();
  v.bButton->y += 0.3f * v.bButton->contentHeight();
  // Scaled after the shift above, so A's distance is measured at its unscaled size, as B's is.
  v.aButton->scale(1.2f, 1.2f);
  group->x = display::contentWidth() - 0.6f * group->contentWidth();
  group->y = display::contentHeight() - 1.4f * group->contentHeight();
  return group;
}

void attachArrows() {
  WorldVisit& v = currentVisit();
  // Dropping the old listeners first means that a second call does not leave an arrow with two.
  detachArrows();
  v.arrowListeners = {v.scope().onTouch(v.upArrow, onUpTouch), v.scope().onTouch(v.rightArrow, onRightTouch),
                      v.scope().onTouch(v.downArrow, onDownTouch), v.scope().onTouch(v.leftArrow, onLeftTouch)};
}

void detachArrows() {
  WorldVisit& v = currentVisit();
  for (auto& id : v.arrowListeners) {
    // An id of 0 marks an empty slot. Resetting it makes a repeated call harmless.
    if (id) v.scope().removeListener(id);
    id = 0;
  }
}

// Call this once per visit, after the buttons exist. The ids of the A, B and exit listeners are
// not kept, so detachArrows leaves those three in place and a second call would add them again.
void attachControls() {
  WorldVisit& v = currentVisit();
  // Both of A's handlers hear each of its touches.
  v.scope().onTouch(v.aButton, [](const TouchEvent& e) {
    // onAButtonTouch goes first and so sees aPressed and aPressCount as they were before this
    // event; on a release, onAButtonState then resets both.
    onAButtonTouch(e);
    onAButtonState(e);
    return true;
  });
  v.scope().onTouch(v.bButton, onBButtonState);
  v.scope().onTouch(v.exitButton, onExitTouch);
  attachArrows();
}

}  // namespace world
