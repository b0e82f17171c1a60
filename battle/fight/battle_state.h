#pragma once
// One turn battle in memory: its two sides, whose turn it is, the power
// value, the dodge squares and the shot in flight. Made when a battle starts
// and dropped when it ends; only one battle runs at a time. The battle's
// screen (its scope) owns everything the battle starts, so its close is the
// battle's whole teardown.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_flags.h"
#include "battle/growth_stage.h"
#include "engine/anim/transition.h"
#include "engine/display/display.h"
#include "engine/scene/screen.h"

namespace battle {

struct PeerLink;

struct Fighter {
  std::string name{};  // species key
  int level = 1;
  Stage stage = Stage::Sprigo;
  double health = 170;
  double speed = 0;
  std::optional<double> powerValue{};
  std::shared_ptr<engine::Sprite> sprite{};
  std::shared_ptr<engine::Image> healthBar{};
  std::shared_ptr<engine::Line> healthFill{};
  std::shared_ptr<engine::Text> levelLabel{};
  // y of the fill's empty end: the fill runs from it to it + health.
  float fillBase = 0;
};

// The player's five dodges for the whole battle.
class DodgeRects {
 public:
  // Five red 30 x 30 squares at x 534, y 957 to 1085 (32 apart).
  void create(const engine::GroupPtr& parent);
  int returnNum() const { return static_cast<int>(rects_.size()); }
  void removeOne();
  void remove();
  const std::vector<std::shared_ptr<engine::Rect>>& rects() const { return rects_; }

 private:
  std::vector<std::shared_ptr<engine::Rect>> rects_;
};

// What a variant of the battle changes in the shared turns; the defaults
// are the offline battle's.
struct TurnRules {
  // A dodge of the player's spends one of the five squares.
  bool dodgeSquares = true;
  // After a dodged shot the next turn waits 250 ms and the poses reset
  // 1500 ms later; otherwise the next turn starts at once.
  bool missWaits = true;
  double dodgeTipDelayMs = 700;
  std::optional<std::string> dodgeTipText{};  // none: the offline text
};

struct BattleState {
  Fighter ally{};
  Fighter foe{};
  bool firstTurnDone = false;
  TurnRules rules{};
  // A battle that holds its own attacker ("ally", "foe", "nothing") keeps it
  // here and leaves the global whoGoes alone.
  std::optional<std::string> ownTurn{};
  // How much lower than the offline layout the foe's bar, fill and label stand.
  float foeDrop = 0;
  double POWER_ADD = 0;
  DodgeRects rects{};
  // The shot in flight (at most one).
  std::shared_ptr<engine::Image> shot{};
  engine::transition::Handle flight{};

  // The battle's screen: a root group over the pet screen and the scope that
  // owns what the battle starts.
  engine::Screen screen{};
  engine::Scope& scope() { return screen.scope(); }
  const engine::GroupPtr& group() const { return screen.group(); }

  // What follows when a health runs out: the offline battle's win and loss
  // sequences unless a variant puts its own in.
  std::function<void(const std::shared_ptr<BattleState>&)> onWon{}, onLost{};
  // Runs after the drain of every hit on the player's side, before the
  // battle goes on (the world keeps the pet's health there).
  std::function<void(BattleState&)> afterAllyHit{};
  // The other phone of an online battle (peer_link.h); none offline.
  std::shared_ptr<PeerLink> peer{};
};

// The attacker of the current turn: the battle's own, else whoGoes.
std::string& turnOf(BattleState& battle);
const std::string& turnOf(const BattleState& battle);

// The battle that runs (null between battles).
std::shared_ptr<BattleState>& currentBattle();
// Closes the battle's screen, if one runs, and drops it (tests, teardown).
void dropBattle();

// "ally" or "foe": the attacker of the current turn. Keeps its last value
// after a battle.
extern std::string whoGoes;

}  // namespace battle
