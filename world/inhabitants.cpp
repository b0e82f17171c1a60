/*
 * Turns a press of A into a counter's greeting when the object under the player marks a counter
 * and the player's pose faces it.
 */
#include "world/inhabitants.h"

#include "engine/display/display.h"
#include "world/mart.h"
#include "world/rest_centre.h"
#include "world/visit_state.h"

namespace world {

bool onAButtonTouch(const engine::TouchEvent& event) {
  WorldVisit* v = visit();
  if (!v || event.phase != engine::TouchPhase::Began || !v->worldControlsEnabled) return true;
  if (!v->worldEngine || !v->playerSprite) return true;
  const auto tile = v->worldEngine->spriteTile(v->playerSprite.get());
  if (!tile) return true;
  const auto* objects = v->worldEngine->objectsAt(tile->level, tile->column, tile->row);
  if (!objects) return true;
  const std::string& pose = v->playerSprite->sequence();
  // Only the first object on the tile is read. The walking and the stopped pose both count:
  // healLoc needs up, martLoc needs left.
  for (const auto& p : objects->front()->properties) {
    if (p.value != "true") continue;
    if (p.name == "healLoc" && (pose == "up" || pose == "up stop")) {
      restCenterGreeting();
      return true;
    }
    if (p.name == "martLoc" && (pose == "left" || pose == "left stop")) {
      martGreeting();
      return true;
    }
  }
  return true;
}

}  // namespace world
