#pragma once
// The runner as the battle menu's "VOXA-DASH": the level select over the held
// pet screen, the start of a run (banners held, the care tick paused, the pet
// screen turned into the run's layout), and the run's two ends: the finish
// banner with its award and the way home, or the frozen loss with its award,
// the evolution test, the happiness and the REPLAY / Home panel.
//
// Everything the mode starts lives in child scopes of the pet screen's: the
// select's in its own, each run's in its own (the run record's), the end's
// panel in the mode's. A REPLAY closes the old run's scope, so none of its
// delayed steps can act on the new run.
//
// A lost run whose evolution test passes plays the cut-scene under the
// panel; the frozen scene goes and the pet screen glides home meanwhile,
// and isBusy stays set until Home or REPLAY. The bars stay the way out: a
// press during the scene ends it first (its scope closes, so nothing of it
// can swap the pet or clear isBusy later; its stored result stands), then
// the new form's pet goes home or runs.
#include <array>
#include <memory>

#include "engine/widgets/widgets.h"
#include "runner/run_scene.h"

namespace runner {

inline constexpr int kCardCount = 6;
inline constexpr int openDashLevels = 3;
inline constexpr double kSelectSlideMs = 300;
inline constexpr double kFinishBannerMs = 7000;
inline constexpr double kLossWaitMs = 500;
inline constexpr double kPanelSlideMs = 300;
inline constexpr double kHomeGlideMs = 1000;
// After a lost run's evolution starts: the frozen scene goes and the pet
// screen glides home.
inline constexpr double kEvolutionClearMs = 2000;

// Puts showDashLevelSelect into the battle menu's table.
void installDashEntry();

void showDashLevelSelect();
void startDash(int level);

// What tests look at.
struct DashView {
  std::shared_ptr<engine::widget::ScrollView> dashLevelMenu{};
  std::array<engine::GroupPtr, kCardCount> cards{};
  bool selectClosing = false;
  RunPtr run{};
  engine::GroupPtr panel{};
  engine::ObjectPtr replayBar{}, homeBar{};
  bool panelLive = false;     // the bars take releases
  bool evolutionDue = false;  // the last lost run passed the evolution test
  bool evolving = false;      // its evolution path runs (until the new pet is home, or Home or REPLAY)
  engine::ObjectPtr finishBanner{};
};
const DashView& dashView();

}  // namespace runner
