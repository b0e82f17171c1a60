#pragma once
// The state of one visit of the world, made by enterWorld and dropped by
// teardownWorld, and the two values that live for the whole run. Every
// world file reads and writes it by these names.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/fight/battle_state.h"
#include "engine/display/display.h"
#include "engine/scene/screen.h"
#include "engine/tilemap/tile_engine.h"

namespace world {

// Colours and typing speed of the world's controls and boxes.
struct WorldStyle {
  engine::Color btnColor{1, 1, 1, 0.5f};
  engine::Color line{0, 0, 1, 1};  // r, g, b: outlines, arrow marks, letters
  engine::Color popBG{0, 0, 0, 0.5f};
  engine::Color popLine{0, 0, 1, 1};
  engine::Color text{1, 1, 1, 1};
  double textSpeed = 50;  // ms per typed character
};
inline const WorldStyle worldStyle{};

struct DialogState {
  engine::GroupPtr pop{};  // the open box (none once closed)
  engine::Scope scope{};   // the box and its typing; a child of the visit's scope
  std::shared_ptr<engine::Text> text{};  // the box's typed label
  bool deleteReady = false;  // `delete`: the typing has finished
  bool spitting = false;     // still typing
};

enum class PersonKind { Person, Trainer, Boss };
// Where a boss's win is kept: a misc entry or a general entry.
struct BeatenFlag {
  bool general = false;
  int entry = 0;
};

// One of the world's people, trainers and bosses. `sprite` is the only
// field others read or clear; clearing it ends the inhabitant's poller.
struct WorldPerson {
  std::shared_ptr<engine::Sprite> sprite{};
  PersonKind kind = PersonKind::Person;
  int x = 0, y = 0;  // home tile
  std::string facing;
  std::string line;       // a person's line, a trainer's or boss's battle line
  std::string afterLine;  // a trainer's
  std::string speciesKey;  // a boss's
  int level = 0;
  BeatenFlag beatenFlag{};
  std::array<std::array<int, 2>, 4> talkTiles{};  // above, right, below, left
  std::vector<std::array<int, 2>> sightTiles;     // nearest first
  std::array<int, 2> approachTile{};
  bool hasBattled = false;
  engine::ListenerId poller = 0;
};

struct Nurse {
  engine::ImageSheetPtr imageSheet{};
  std::vector<engine::SequenceData> sequenceData{};
  std::shared_ptr<engine::Sprite> sprite{};
};

struct WorldVisit {
  engine::Screen screen;  // root group + the scope that owns everything the visit starts
  engine::Scope& scope() { return screen.scope(); }

  std::unique_ptr<engine::tilemap::TileEngine> worldEngine;
  engine::tilemap::MapHandle worldMap{};
  std::string currentArea;
  DialogState dialogState;
  Nurse nurse;
  std::map<int, std::shared_ptr<WorldPerson>> worldPeople;

  bool worldControlsEnabled = true;
  bool npcLock = false;
  bool worldBattleWon = false;
  bool aPressed = false, bPressed = false;
  bool upHeld = false, downHeld = false, rightHeld = false, leftHeld = false;
  int aPressCount = 0;
  bool arrowHeld = false;
  int mapLoadCount = 0;
  bool leaving = false;  // the exit's fade has begun
  // Run at the moment the running world battle is won (a boss keeps its win there).
  std::function<void()> onWorldBattleWin;
  // The world battle under way (its screen lies inside the visit's scope).
  std::shared_ptr<battle::BattleState> battle;

  engine::ImageSheetPtr playerSheet;
  std::vector<engine::SequenceData> playerSequences;
  std::shared_ptr<engine::Sprite> playerSprite;
  engine::tilemap::Placement playerPlacement{};

  engine::GroupPtr dpadGroup, upArrow, downArrow, leftArrow, rightArrow;
  engine::GroupPtr aButton, bButton, abButtonGroup;
  engine::ObjectPtr exitButton;
  // The arrows' touch handlers, taken off during a map change.
  std::array<engine::ListenerId, 4> arrowListeners{};
};

// The visit under way, or null outside the world.
WorldVisit* visit();
WorldVisit& currentVisit();  // only while a visit runs

// Run-wide: the held direction ("0", "90", "180", "270", or "" for none)
// and whether a world battle runs.
struct WorldRun {
  std::string movement;
  bool worldBattleActive = false;
};
WorldRun& worldRun();

namespace internal {
WorldVisit& makeVisit();
void dropVisit();
}  // namespace internal

}  // namespace world
