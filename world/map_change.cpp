/*
 * Moves the player between maps. A matching warp under the player names the new area and starts a
 * timed change, whose steps all hang on the visit's scope and fetch the visit anew. The swap step
 * drops the old sprite, loads the map, then places the player and the inhabitants on it. The sheet
 * must have been made before the first player is placed.
 */
#include "world/map_change.h"

#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "world/controls.h"
#include "world/inhabitants.h"
#include "world/loc_save.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace world {
namespace {

using namespace engine;

// Null stands for no engine, no player, no tile or no object alike; checkWarps takes each of them
// as no warp.
const engine::tilemap::MapObject* firstObjectUnderPlayer() {
  WorldVisit& v = currentVisit();
  if (!v.worldEngine || !v.playerSprite) return nullptr;
  const auto tile = v.worldEngine->spriteTile(v.playerSprite.get());
  if (!tile) return nullptr;
  const auto* objects = v.worldEngine->objectsAt(tile->level, tile->column, tile->row);
  return objects ? objects->front() : nullptr;
}

}  // namespace

void makePlayerSheet() {
  WorldVisit& v = currentVisit();
  v.playerSheet = newImageSheet("wendroSprite.png", GridSheetLayout{51, 64, 12, 0, 0});
  // The numbers after the frames are the run's length in ms and the loop count, where 0 repeats
  // without end. A stop pose holds a single frame.
  v.playerSequences = {
      {"up", {7, 8}, 400, 0},         {"right", {9, 10}, 400, 0},     {"down", {5, 6}, 400, 0},
      {"left", {11, 12}, 400, 0},     {"up stop", {4}, 400, 0},       {"right stop", {2}, 400, 0},
      {"down stop", {1}, 400, 0},     {"left stop", {3}, 400, 0},
  };
}

void placePlayer(Tile tile) {
  WorldVisit& v = currentVisit();
  v.playerSprite = display::newSprite(v.screen.group(), v.playerSheet, v.playerSequences);
  v.playerSprite->name = "worldPlayer";
  v.playerPlacement = {tile.x, tile.y, 1};
  v.worldEngine->addSprite(v.playerSprite, v.playerPlacement);
  v.worldEngine->focusCamera(v.playerSprite);
  v.worldEngine->drawObjects();
  physics::ShapeDef body{.bounce = 0};
  for (const auto& p : kWalkerBody) body.polygon.push_back({p.x, p.y});
  // Fixed rotation keeps a collision from turning the sprite.
  v.worldEngine->physics()->addBody(v.playerSprite, {.type = physics::BodyType::Dynamic,
                                                     .shapes = {body},
                                                     .isFixedRotation = true});
  v.playerSprite->xScale = v.playerSprite->yScale = 1;
  v.playerSprite->setSequence("down stop");
  v.playerSprite->play();
}

// Goes by currentArea, which must already name the new area: the people's builders clear their old
// inhabitants and fill only the area it names.
void buildArea() {
  createAllPeople();
  createAllTrainers();
  createNurse();
  hideHealMachineLights();
}

void loadNewMap(const std::string& mapFile, int spawnX, int spawnY) {
  WorldVisit& v = currentVisit();
  // The first call brings the count to 1 and goes on; a second one makes it 2 and returns. The
  // last step sets it back to 0.
  if (++v.mapLoadCount != 1) return;  // a change is under way
  detachArrows();
  // With the arrows' handlers off, the "ended" of an arrow still held would not clear its flag, so
  // the flags are cleared here.
  v.upHeld = v.downHeld = v.rightHeld = v.leftHeld = false;
  v.worldControlsEnabled = false;
  if (v.playerSprite) v.playerSprite->pause();

  Scope& s = v.scope();
  auto cover = s.own(display::newRect(v.screen.group(), display::contentCenterX(), display::contentCenterY(),
                                      display::contentWidth() * 1.5f, display::contentHeight() * 1.5f));
  cover->name = kMapCoverName;
  cover->setFillColor(1, 1, 1);
  cover->alpha = 0;

  s.after(200, [cover] { currentVisit().scope().transitionTo(cover, {.time = 200, .alpha = 1.f}); });
  // The cover's 200 ms fade-in began at 200, so it is due to be opaque as the swap starts.
  s.after(400, [cover, mapFile, spawnX, spawnY] {
    WorldVisit& v = currentVisit();
    if (v.playerSprite) {
      v.worldEngine->removeSprite(v.playerSprite, true);
      v.playerSprite.reset();
    }
    v.worldMap = v.worldEngine->loadMap(mapFile);
    v.worldEngine->setCamera({1, 1, 1, 4});
    v.worldEngine->constrainCamera();
    cover->toFront();
    placePlayer({spawnX, spawnY});
    buildArea();
    v.scope().after(10, [] {
      WorldVisit& v = currentVisit();
      if (!v.playerSprite) return;
      v.playerSprite->setSequence("down stop");
      v.playerSprite->play();
    });
    for (const auto& control : {v.dpadGroup, v.abButtonGroup}) control->toFront();
    v.exitButton->toFront();
    // Belongs in the same step as buildArea: the new inhabitants' pollers compare their tiles with
    // this record, and would otherwise test the old map's position.
    setLocation(v.currentArea, {spawnX, spawnY});
  });
  s.after(500, [cover] { currentVisit().scope().transitionTo(cover, {.time = 200, .alpha = 0.f}); });
  s.after(700, [cover] { display::remove(cover); });
  s.after(800, [] {
    WorldVisit& v = currentVisit();
    v.worldControlsEnabled = true;
    if (v.playerSprite) v.playerSprite->play();
    v.mapLoadCount = 0;
    attachArrows();
  });
}

bool checkWarps() {
  WorldVisit& v = currentVisit();
  const auto* object = firstObjectUnderPlayer();
  if (!object) return true;
  // The object's own property order decides: its first property that matches a table row warps,
  // and later ones are not looked at.
  for (const auto& p : object->properties) {
    for (const auto& w : warpTable) {
      if (w.property != p.name || w.value != p.value) continue;
      v.currentArea = std::string(w.area);
      if (w.savesRestCenter) saveLastRestCenter();
      loadNewMap(std::string(w.mapFile), w.spawnX, w.spawnY);
      return false;
    }
  }
  return true;
}

}  // namespace world
