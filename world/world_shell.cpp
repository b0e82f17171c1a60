#include "world/world_shell.h"

#include "care/mode_entries.h"
#include "engine/anim/transition.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "pet/pet_screen.h"
#include "save/save_stores.h"
#include "world/controls.h"
#include "world/inhabitants.h"
#include "world/loc_save.h"
#include "world/map_change.h"
#include "world/visit_state.h"
#include "world/world_step.h"

namespace world {
namespace {

using namespace engine;

bool isFalseOrNone(const nlohmann::json& v) { return v.is_null() || v == false; }

// Steps 1 to 3 of the entry: the world's save entries of a first visit.
void firstVisitSetUp() {
  if (isFalseOrNone(save::getNewNewSaveArray(19))) {
    save::setNewNewSaveArray(19, true);
    save::setNewSaveArray(31, nullptr);
  }
  if (save::getNewSaveArray(31).is_null()) {
    save::setNewSaveArray(31, true);
    save::setNewSaveArray(27, nlohmann::json::object());
  }
  if (save::getNewSaveArray(27) == false) save::setNewSaveArray(27, nlohmann::json::object());
}

// The map of the saved location: the saved area's, or the start room's for
// a name that is no area (the location itself is kept).
std::string startUpArea() {
  if (auto area = savedArea()) return *area;
  return std::string(kStartArea);
}

void startUp() {
  WorldVisit& v = currentVisit();
  // 1. the engine and its physics, with no gravity
  v.worldEngine = std::make_unique<tilemap::TileEngine>(v.screen.group(), display::contentWidth(),
                                                        display::contentHeight());
  v.worldEngine->enablePhysics(0, 0);
  // 2. the location record: made when missing; a damaged one is replaced
  if (locSaveMissing() || !locSave().is_object()) {
    locSave() = defaultLocSave();
    writeLocSave();
  }
  if (locSave().contains("lastRestCenter") && !lastRestCenter()) locSave().erase("lastRestCenter");
  // 3. the saved area's map
  v.currentArea = startUpArea();
  if (v.currentArea == "town1Heal" || v.currentArea == "town2Heal") saveLastRestCenter();
  v.worldMap = v.worldEngine->loadMap(std::string(*mapFileOf(v.currentArea)));
  const auto* map = v.worldEngine->mapData();
  auto tile = map ? savedTile(map->width, map->height) : std::nullopt;
  if (!tile) {
    // x and y that are not whole numbers on the map: the default record.
    print("World: the saved location is damaged; starting in the start room");
    locSave() = defaultLocSave();
    writeLocSave();
    if (v.currentArea != kStartArea || !map) {
      v.currentArea = std::string(kStartArea);
      v.worldMap = v.worldEngine->loadMap(std::string(*mapFileOf(kStartArea)));
    }
    tile = kStartTile;
  }
  // 4. the camera at the map's corner
  v.worldEngine->setCamera({1, 1, 1, 1});
  v.worldEngine->constrainCamera();
  // 5. the player on the saved tile, facing down
  makePlayerSheet();
  placePlayer(*tile);
  // 6. the area's inhabitants, the nurse and the heal-machine lights
  buildArea();
  // 7, 8. the controls and their handlers, then the step on every frame
  v.exitButton = createExitButton();
  v.dpadGroup = createDpad();
  v.abButtonGroup = createABButtons();
  attachControls();
  v.scope().onEnterFrame([](const FrameEvent& e) { worldStep(e); });
}

}  // namespace

void enterWorld() {
  firstVisitSetUp();
  WorldVisit& v = internal::makeVisit();
  v.screen.open();
  v.screen.group()->name = "worldScreen";
  startUp();
}

void installWorldEntry() { care::modeEntries().enterWorld = enterWorld; }

void saveLastRestCenter() {
  WorldVisit& v = currentVisit();
  auto& loc = locSave();
  if (!loc.is_object()) loc = defaultLocSave();
  loc["lastRestCenter"] = v.currentArea;
  print("lastRestCenter: " + v.currentArea);
  writeLocSave();
}

ObjectPtr createExitButton() {
  WorldVisit& v = currentVisit();
  auto bar = display::newRoundedRect(v.screen.group(), display::contentWidth() * 0.9f, display::contentHeight() * 0.7f,
                                     40, 10, 3);
  bar->name = "worldExitButton";
  bar->setFillColor(Fill::solid(worldStyle.btnColor));
  bar->strokeColor = worldStyle.line;
  bar->strokeWidth = 10;
  bar->scale(2, 2);
  return bar;
}

bool onExitTouch(const TouchEvent& event) {
  WorldVisit* v = visit();
  if (!v || event.phase != TouchPhase::Ended) return false;
  if (!v->worldControlsEnabled || v->mapLoadCount != 0 || v->npcLock || v->leaving) return false;
  v->leaving = true;
  // Nothing of the world may start during the fade.
  v->worldControlsEnabled = false;
  auto cover = display::newRect(display::overlay(), display::contentCenterX(), display::contentCenterY(), 2000, 2000);
  cover->name = kExitCoverName;
  cover->setFillColor(1, 1, 1);
  cover->alpha = 0;
  transition::to(cover, {.time = kExitFadeMs, .alpha = 1.f, .onComplete = [cover] {
                           teardownWorld();
                           pet::startGame();
                           cover->toFront();
                           transition::to(cover, {.time = kExitFadeMs, .alpha = 0.f,
                                                  .onComplete = [cover] { display::remove(cover); }});
                         }});
  return false;
}

void teardownWorld() {
  WorldVisit* v = visit();
  if (!v) return;
  // 1-3. the inhabitants, the nurse and the player leave the map
  for (auto& [index, person] : v->worldPeople) removePerson(index);
  if (v->worldEngine) {
    if (v->nurse.sprite) v->worldEngine->removeSprite(v->nurse.sprite, true);
    if (v->playerSprite) v->worldEngine->removeSprite(v->playerSprite, true);
    // 4. physics, map and engine
    v->worldEngine->stopPhysics();
    v->worldEngine->unloadMap(v->worldMap);
    v->worldEngine->cleanup();
    v->worldEngine.reset();
  }
  v->worldMap = {};
  // 5-8. the step, the encounter chains, the slide-off watchers, the
  // controls and every other display object and timer: one close.
  display::removeAndReset(v->nurse.sprite);
  v->screen.close();
  internal::dropVisit();
}

}  // namespace world
