#pragma once
// The world on the test harness: fresh save stores with a pet in slot 1,
// the pet screen built and torn down as the battle menu does, then helpers
// to enter the world, press its controls and read where the player is.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_state.h"
#include "engine/storage/storage.h"
#include "tests/pet/pet_fixture.h"
#include "world/controls.h"
#include "world/loc_save.h"
#include "world/map_change.h"
#include "world/visit_state.h"
#include "world/world_shell.h"

namespace worldtest {

class WorldTest : public pettest::PetScreenTest {
 protected:
  void SetUp() override {
    PetScreenTest::SetUp();
    storePet("embrik");
    world::worldRun() = {};
  }
  void TearDown() override {
    if (world::visit()) world::teardownWorld();
    PetScreenTest::TearDown();
  }

  // As the battle menu's "VOXA-WORLD": the pet screen goes, the world opens.
  void enter() {
    pet::startGame();
    pet::teardownGameScreen();
    world::enterWorld();
  }
  // Where the save says the player is, before any start-up.
  static void saveLocation(const nlohmann::json& record) { save::setNewSaveArray(world::kLocSaveEntry, record); }

  static world::WorldVisit& v() { return world::currentVisit(); }
  static std::string area() { return v().currentArea; }
  static world::Tile tile() {
    auto t = v().worldEngine->spriteTile(v().playerSprite.get());
    return t ? world::Tile{t->column, t->row} : world::Tile{};
  }
  static std::string pose() { return v().playerSprite ? v().playerSprite->sequence() : std::string(); }

  // Each touch phase is delivered in a frame of its own.
  void press(const engine::ObjectPtr& control) {
    const auto b = control->contentBounds();
    touch(engine::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void release(const engine::ObjectPtr& control) {
    const auto b = control->contentBounds();
    touch(engine::TouchPhase::Ended, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  // Holds an arrow for `steps` tiles' worth of time, then lets go and waits
  // for the move under way to end.
  void walk(const engine::GroupPtr& arrow, int steps) {
    press(arrow);
    advanceMs(world::kPlayerStepMs * steps - 2 * engine::kFrameMs);
    release(arrow);
    advanceMs(world::kPlayerStepMs);
  }

  // Both one-time battle tips as already shown.
  static void presetTips() {
    save::setNewSaveArray(1, true);
    save::setNewSaveArray(2, true);
  }
  static std::shared_ptr<battle::BattleState> battleNow() { return world::visit() ? v().battle : nullptr; }
  static bool battleOver() { return !world::worldRun().worldBattleActive; }
  // Whether the foe's shot is in the first half of the pet's dodge window.
  static bool foeShotInWindow(const battle::BattleState& b) {
    if (!b.shot || battle::turnOf(b) != "foe" || !b.ally.sprite) return false;
    const auto w = battle::windowForFoeShot(b.ally.sprite->y, std::fabs(b.ally.sprite->contentWidth()));
    return w.contains(b.shot->y) && b.shot->y < w.low + 50;
  }
  // Runs the battle to its end, dodging every shot of the foe with a tap in
  // its window, so the pet is never hit and wins. `eachFrame` looks on
  // after every step (a tap or a frame) and may stop the run by returning
  // false.
  bool winByDodging(int maxFrames = 30 * 600, const std::function<bool()>& eachFrame = {}) {
    bool tapped = false;  // this shot has had its tap
    for (int i = 0; i < maxFrames; ++i) {
      if (battleOver()) return true;
      auto b = battleNow();
      if (!b || !b->shot) {
        tapped = false;
      } else if (!tapped && foeShotInWindow(*b)) {
        tapped = true;
        tap(b->ally.sprite);
        if (eachFrame && !eachFrame()) return false;
        continue;
      }
      advanceFrames(1);
      if (eachFrame && !eachFrame()) return false;
    }
    return battleOver();
  }

  // The misc store's file as it stands on disk.
  nlohmann::json miscFile() {
    engine::storage::flushPendingWrites();  // the game's writes still waiting land first
    std::ifstream in(documents() / std::string(save::newSaveFile));
    return nlohmann::json::parse(in, nullptr, false);
  }
};

}  // namespace worldtest
