/*
 * Moves the player over the map frame by frame and draws for grass battles on a separate timer.
 * Both go by the held arrows and the shared movement value, and both hold back while the world's
 * controls are off. The step needs a visit with a live engine, whereas the encounter check looks
 * the visit up anew and stops when it is gone.
 */
#include "world/world_step.h"

#include <map>
#include <string>

#include "engine/platform/platform.h"
#include "world/inhabitants.h"
#include "world/loc_save.h"
#include "world/map_change.h"
#include "world/visit_state.h"

namespace world {
namespace {

// The tile step of each held direction (rows grow downwards).
const std::map<std::string, Tile>& directionVectors() {
  static const std::map<std::string, Tile> v{{"0", {0, -1}}, {"90", {1, 0}}, {"180", {0, 1}}, {"270", {-1, 0}}};
  return v;
}

}  // namespace

void worldStep(const engine::FrameEvent&) {
  WorldVisit& v = currentVisit();
  // 1. the engine's frame
  v.worldEngine->update();
  // 2. the player's tile, where the people look for it (no write)
  const auto tile = v.worldEngine->spriteTile(v.playerSprite.get());
  if (tile) {
    auto& loc = locSave();
    if (loc.is_object()) {
      loc["x"] = tile->column;
      loc["y"] = tile->row;
    }
  }
  // 3. warps come first
  const bool noWarp = checkWarps();
  // 4. standing still
  const std::string& movement = worldRun().movement;
  if (movement.empty()) {
    if (v.playerSprite) v.playerSprite->pause();
    return;
  }
  // 5. walking
  if (!v.worldControlsEnabled || !noWarp || !v.playerSprite) return;
  if (!v.upHeld && !v.downHeld && !v.rightHeld && !v.leftHeld) {
    v.playerSprite->pause();
    return;
  }
  // Without a tile there is no start to step from.
  if (v.npcLock || !tile) return;
  const auto it = directionVectors().find(movement);
  if (it == directionVectors().end()) return;
  v.worldEngine->moveSprite(v.playerSprite, tile->column + it->second.x, tile->row + it->second.y, kPlayerStepMs);
  // Saves the tile the player stands on, not the one just ordered. Walking right from (10, 8)
  // orders (11, 8) but stores (10, 8) until the player gets there.
  setLocation(v.currentArea, {tile->column, tile->row});
  writeLocSave();
}

void runEncounterChecks() {
  checkGrassEncounter();
  WorldVisit* v = visit();
  if (!v) return;
  // The chain renews itself only while an arrow is held. The visit is fetched again inside, as the
  // old pointer may be stale after the delay.
  v->scope().after(kEncounterCheckMs, [] {
    WorldVisit* v = visit();
    if (v && v->arrowHeld) runEncounterChecks();
  });
}

void checkGrassEncounter() {
  WorldVisit* v = visit();
  if (!v || !v->worldEngine || !v->playerSprite) return;  // the world has been left
  const auto tile = v->worldEngine->spriteTile(v->playerSprite.get());
  if (!tile) return;
  const auto* objects = v->worldEngine->objectsAt(tile->level, tile->column, tile->row);
  if (!objects) return;
  // Only the first object on the tile is searched.
  for (const auto& p : objects->front()->properties) {
    if (p.name != "grass" || p.value != "true") continue;
    const int draw = engine::platform::randomInt(1, kEncounterDrawMax);
    // Draws from 185 to 200 pass, 8 percent for each check.
    if (draw >= kEncounterThreshold && !worldRun().worldBattleActive && !worldRun().movement.empty() &&
        v->worldControlsEnabled && (v->upHeld || v->downHeld || v->rightHeld || v->leftHeld))
      startWorldBattle();
  }
}

}  // namespace world
