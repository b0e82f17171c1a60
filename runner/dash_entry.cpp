/*
 * Carries a dash from the level select through the run to the way home, with one DashState linking
 * the steps. A released card goes to startDash, which lays the pet screen out for the run and
 * hands buildRun the callback for its end. A finished run passes through showLevelFinish straight
 * home; a lost one through onDashOver to a panel whose two bars lead to a new startDash or to
 * returnHomeFromDash. The select, the end flows and the run have scopes of their own, so each step
 * must be started through the scope whose closing should cancel it.
 */
#include "runner/dash_entry.h"

#include <cmath>
#include <string>

#include "app/sound_setting.h"
#include "battle/evolution.h"
#include "battle/exp_award.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/battle_menu.h"
#include "care/mode_entries.h"
#include "engine/anim/transition.h"
#include "engine/core/log.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen_state.h"
#include "runner/level_scripts.h"
#include "runner/run_rewards.h"
#include "save/save.h"
#include "species/catalogue.h"
#include "text/localisation.h"

namespace runner {

namespace display = engine::display;
using engine::Fill;
using engine::TouchEvent;
using engine::TouchPhase;

namespace {

struct DashState {
  DashView view;
  engine::Scope select{};  // the level select
  engine::Scope mode{};    // the end flows and the panel of the run in force
};

// Made at the first call and kept for the rest of the program, so it outlives any single pet
// screen build. The scopes in it are children of a build's scope and are replaced each time a
// select or a run starts.
DashState& state() {
  static DashState s;
  return s;
}

std::string text(int entry) { return std::string(text::currentStrings()[entry]); }

// A species without an entry gets the fallback and the table stays untouched: startDash places
// such a pet at x 200.
double bySpecies(const species::ValueBySpecies& table, const std::string& key, double fallback) {
  auto it = table.find(key);
  return it == table.end() ? fallback : it->second;
}

// ---------------------------------------------------------------------------
// Level select
// ---------------------------------------------------------------------------

struct CardLook {
  // An index into the current string table, looked up when the select opens, so the titles follow
  // the table in force at that moment.
  int titleEntry;
  engine::Color top, bottom;
};

// Ordered by level: entry 0 is level 1. Where top and bottom are equal, the gradient shows as one
// plain colour.
const std::array<CardLook, kCardCount> kCards{{
    {6, {0, 0, 0.9f, 1}, {0, 0, 1, 1}},
    {7, {0, 0.9f, 0, 1}, {0, 1, 0, 1}},
    {8, {1, 1, 0, 1}, {1, 1, 0, 1}},
    {9, {1, 165 / 255.0f, 0, 1}, {1, 165 / 255.0f, 0, 1}},
    {10, {0, 1, 0, 1}, {0, 1, 0, 1}},
    {11, {128 / 255.0f, 0, 128 / 255.0f, 1}, {128 / 255.0f, 0, 128 / 255.0f, 1}},
}};

engine::GroupPtr makeLevelCard(float offsetX, const std::string& title, engine::Color c1, engine::Color c2) {
  const float x = 300 + offsetX;
  auto card = display::newGroup();
  display::newText({.parent = card, .text = title, .x = x, .y = 100, .font = pet::gameFont, .fontSize = 32,
                    .align = engine::TextAlign::Center});
  auto square = display::newRoundedRect(card, x, 250, 150, 150, 5);
  square->fill = Fill::gradient(c1, c2);
  square->strokeWidth = 3;
  auto bar = display::newRoundedRect(card, x, 425, 500, 50, 5);
  bar->fill = Fill::gradient({0.5f, 0.5f, 0.5f, 1}, {0, 0, 0, 1});
  bar->strokeWidth = 3;
  auto label = display::newText({.parent = card, .text = text(78), .x = x, .y = 425, .font = pet::gameFont,
                                 .fontSize = 16, .align = engine::TextAlign::Center});
  const float labelWidth = label->contentWidth(), barWidth = bar->contentWidth();
  // A label wider than the bar is shrunk to 15 less than the bar's width. With a label of 560 and
  // a bar of 500, overflow is 60 and k is (560 - 60 - 15) / 560, about 0.87, which leaves 485. A
  // label that fits keeps its size.
  if (labelWidth > barWidth) {
    const float overflow = labelWidth - barWidth;
    const float k = (labelWidth - overflow - 15) / labelWidth;
    label->scale(k, k);
  }
  return card;
}

// Closing the scope ends the select's touch listeners and its slide; the view's pointers are
// cleared with it so that nothing here still reaches the closed menu or its cards.
void closeSelect() {
  auto& s = state();
  s.select.close();
  s.view.dashLevelMenu = nullptr;
  s.view.cards = {};
}

// Serves as the battle button's handler while the select is open. The first release sets
// selectClosing, which makes further releases, on this button or on a card, do nothing during the
// 300 ms slide.
bool closeDashMenu(const TouchEvent& e) {
  auto& s = state();
  if (e.phase == TouchPhase::Began) app::playBeep();
  if (e.phase != TouchPhase::Ended || s.view.selectClosing) return true;
  s.view.selectClosing = true;
  auto& b = pet::build();
  b.isBusy = false;
  b.walkingRight = false;
  b.walkHalted = false;
  // Resumes the idle walk at the step count put aside earlier, or at 0 when none was saved.
  b.walkSteps = b.savedWalkSteps.value_or(0);
  battle::growth().fightInProgress = false;
  s.select.transitionTo(s.view.dashLevelMenu, {.time = kSelectSlideMs, .x = s.view.dashLevelMenu->x + 2000,
                                                .onComplete = [] {
                                                  // Only after the slide does the battle button get
                                                  // its usual touch back, so the menu can't be opened
                                                  // again while the select is still leaving.
                                                  closeSelect();
                                                  care::attachBattleButtonTouch();
                                                }});
  return true;
}

bool onLevelCardTouch(int level, const TouchEvent& e) {
  auto& s = state();
  // Once the select begins to close, a card takes no release.
  if (s.view.selectClosing) return true;
  if (e.phase == TouchPhase::Began) app::playBeep();
  // A finger that moves more than 5 on either axis hands the touch to the scroll view, so a drag
  // scrolls the cards instead of starting a level. A shift of exactly 5 still counts as a press.
  if (e.phase == TouchPhase::Moved &&
      (std::fabs(e.x - e.xStart) > 5 || std::fabs(e.y - e.yStart) > 5) && s.view.dashLevelMenu) {
    s.view.dashLevelMenu->takeFocus(e);
  }
  if (e.phase == TouchPhase::Ended) {
    // The select goes and the battle button gets its usual handler back before the run starts;
    // otherwise closeDashMenu would stay attached with no menu to slide away.
    closeSelect();
    care::attachBattleButtonTouch();
    startDash(level);
  }
  return true;
}

// ---------------------------------------------------------------------------
// The way home
// ---------------------------------------------------------------------------

void rebuildPet() {
  // The old sprite has to leave the display before a new one is made. Pointers copied from
  // pet::petSprite before this call still mean the old sprite, so callers must read it again
  // afterwards.
  display::remove(pet::petSprite);
  pet::makePetSprite();
}

// Glides the background, pet and buttons to the home places kept in battle::growth(). These are
// absolute targets, so it doesn't matter how far the run moved anything. dashHomeY is passed in
// because the caller may already have closed the run.
void returnHomeFromDash(float dashHomeY) {
  auto& b = pet::build();
  auto& g = battle::growth();
  b.isBusy = false;
  auto petNow = pet::petSprite;
  if (petNow && !b.isHurt) {
    petNow->setSequence("standing");
    petNow->play();
  }
  // The glides run in the pet screen's scope, not the mode's, so they don't depend on the mode
  // staying open; the mode is closed only as their last step.
  const auto scope = pet::screenScope();
  std::vector<engine::transition::Handle> moves;
  if (b.backgroundImage)
    moves.push_back(scope.transitionTo(b.backgroundImage, {.time = kHomeGlideMs, .x = g.homeBackgroundX,
                                                           .y = g.homeBackgroundY, .xScale = 1, .yScale = 1,
                                                           .rotation = 0}));
  if (petNow)
    moves.push_back(scope.transitionTo(petNow, {.time = kHomeGlideMs, .x = g.homePetX, .y = dashHomeY, .rotation = 0}));
  if (pet::actionButtonGroup) {
    auto shared = std::make_shared<std::vector<engine::transition::Handle>>(moves);
    scope.transitionTo(pet::actionButtonGroup,
                       {.time = kHomeGlideMs, .x = g.homeButtonsX, .y = g.homeButtonsY, .onComplete = [shared] {
                          // All the glides take the same time, so the others may still have a last
                          // step due when this one completes. They are cancelled first, or they
                          // could move the pet again after resetPetToIdle has placed it.
                          for (auto h : *shared) engine::transition::cancel(h);
                          pet::resumeCareTick();
                          if (auto p = pet::petSprite) {
                            p->setSequence(pet::build().isHurt ? "wounded" : "standing");
                            p->play();
                          }
                          pet::resetPetToIdle();
                          state().mode.close();
                        }});
  }
}

// ---------------------------------------------------------------------------
// The run's end
// ---------------------------------------------------------------------------

// Waits once a frame in the mode's scope until the award is over.
void afterAward(const engine::Scope& mode, std::function<void()> then, bool logLines) {
  // The wait has its own child scope, so it can end itself without closing the mode, while closing
  // the mode also ends the wait and drops the follow-up.
  auto wait = mode.child();
  wait.onEnterFrame([wait, then = std::move(then), logLines](const engine::FrameEvent&) {
    const bool running = battle::growth().expAwardRunning;
    if (logLines) engine::print(std::string("addToExpListener isEXP = ") + (running ? "true" : "false"));
    if (running) return;
    if (logLines) engine::print("addToExpListener Done");
    // Closed before the follow-up runs, so that runs once, even if it starts a new award.
    wait.close();
    then();
  });
}

void saveDashProgress(const RunRecord& run) {
  // A run that ended before its level was finished leaves the stored progress as it was.
  if (!run.levelFinished) return;
  save::setSaveArray("time3", run.finishedLevel);
  if (run.finishedLevel == 3) save::setSaveArray("time3", time3Value(run.finishedLevel));
}

// The banner crosses the screen from y 1500 to -700 in 7000 ms, and the clean-up is armed for the
// same 7000 ms. The run's objects go before the award starts; progress is saved and the way home
// begins only once the award is over.
void showLevelFinish(const RunPtr& run) {
  auto& s = state();
  const auto mode = s.mode;
  auto banner = mode.own(display::newText({.text = "Level " + std::to_string(run->finishedLevel) + " Finish",
                                           .x = display::contentWidth() / 3, .y = 1500, .font = pet::gameFont,
                                           .fontSize = 60, .align = engine::TextAlign::Center}));
  banner->rotation = 90;
  s.view.finishBanner = banner;
  mode.transitionTo(banner, {.time = kFinishBannerMs, .y = -700, .onComplete = [banner] { display::remove(banner); }});
  mode.after(kFinishBannerMs, [run, mode] {
    run->dashOver = true;
    removeDashGround(*run);
    removeDashGroup(*run);
    rebuildPet();
    battle::awardExp(run->dashTier);
    afterAward(mode, [run] {
      // Made anew after the award, so the pet that glides home is built from the values as the
      // award left them.
      rebuildPet();
      saveDashProgress(*run);
      returnHomeFromDash(run->dashHomeY);
      battle::gamesService.notificationOkay = true;
    }, false);
  });
}

void onReplayTouch(const TouchEvent& e);
void onHomeTouch(const TouchEvent& e);

void showReplayHomePanel() {
  auto& s = state();
  const auto mode = s.mode;
  auto panel = mode.own(display::newGroup());
  // Everything is laid out 2000 to the right and the group then slides left by 2000: the panel's
  // centre goes from 2320 to 320, the replay bar from 2420 to 420 and the home bar from 2220 to
  // 220.
  const float cx = 320 + 2000, cy = 576;
  auto back = display::newRoundedRect(panel, cx, cy, 400, 800, 5);
  back->setFillColor(0, 0, 0, 0.6f);
  back->strokeWidth = 3;
  auto bar = [&](float x, int entry, const char* name) {
    auto b = display::newRoundedRect(panel, x + 2000, cy, 100, 600, 5);
    b->fill = Fill::gradient({0.8f, 1, 1, 1}, {1, 0, 0, 1});
    b->name = name;
    auto label = display::newText({.parent = panel, .text = text(entry), .x = x + 2000, .y = cy,
                                   .font = pet::gameFont, .fontSize = 32, .align = engine::TextAlign::Center});
    label->rotation = 90;
    return b;
  };
  s.view.replayBar = bar(420, 91, "dashReplay");
  s.view.homeBar = bar(220, 92, "dashHome");
  s.view.panel = panel;
  s.view.panelLive = false;
  mode.transitionTo(panel, {.time = kPanelSlideMs, .x = panel->x - 2000, .onComplete = [mode] {
                              auto& st = state();
                              st.view.panelLive = true;
                              // The bars get their listeners only when the slide has ended, so a
                              // press on the moving panel does nothing.
                              mode.onTouch(st.view.replayBar, [](const TouchEvent& e) {
                                onReplayTouch(e);
                                return true;
                              });
                              mode.onTouch(st.view.homeBar, [](const TouchEvent& e) {
                                onHomeTouch(e);
                                return true;
                              });
                            }});
}

// The lost run's evolution, in the run's own scope: the cut-scene without a
// battle end, 2000 ms later the frozen scene goes and the pet screen glides
// home, and once the scene is over the new pet glides to its place. isBusy
// stays set for Home or REPLAY, which may come at any time of it.
void startDashEvolution(const RunPtr& run) {
  auto& s = state();
  s.view.evolving = true;
  battle::voxavolve(std::nullopt, true);
  const auto scope = run->scope;
  // The callbacks live in the run's scope, which the run itself holds. A strong pointer in them
  // would let the run keep itself alive, so they take a weak one and lock it when they fire.
  const std::weak_ptr<RunRecord> weak = run;
  scope.after(kEvolutionClearMs, [scope, weak] {
    auto self = weak.lock();
    if (!self) return;
    const auto& g = battle::growth();
    auto wait = scope.child();
    wait.onEnterFrame([wait, scope, weak](const engine::FrameEvent&) {
      if (battle::isVOXAVOLVING) return;
      wait.close();
      auto live = weak.lock();
      const auto finish = [] { state().view.evolving = false; };
      if (!live || !pet::petSprite) return finish();
      // The pet is read again here because the cut-scene may have replaced the sprite that the
      // earlier glide moved. If the scene ends 5000 ms after the start, this glide lasts until
      // 6000 ms, and only then does evolving become false.
      scope.transitionTo(pet::petSprite, {.time = kHomeGlideMs, .x = battle::growth().homePetX,
                                          .y = live->dashHomeY, .rotation = 0, .onComplete = finish});
    });
    removeDashGroup(*self);
    if (const auto& background = pet::build().backgroundImage)
      scope.transitionTo(background, {.time = kHomeGlideMs, .x = g.homeBackgroundX, .y = g.homeBackgroundY,
                                      .xScale = 1, .yScale = 1, .rotation = 0});
    if (pet::petSprite)
      scope.transitionTo(pet::petSprite, {.time = kHomeGlideMs, .x = g.homePetX, .y = self->dashHomeY, .rotation = 0});
    if (pet::actionButtonGroup)
      scope.transitionTo(pet::actionButtonGroup, {.time = kHomeGlideMs, .x = g.homeButtonsX, .y = g.homeButtonsY});
  });
}

void onDashOver(const RunPtr& run) {
  auto& s = state();
  const auto mode = s.mode;
  battle::awardExp(run->dashTier);
  mode.after(kLossWaitMs, [run, mode] {
    afterAward(mode, [run] {
      auto& st = state();
      // Tested before the new happiness is stored, so this loss's own change of happiness can't
      // affect the result.
      st.view.evolutionDue = dashEvolutionCheck();
      if (st.view.evolutionDue) startDashEvolution(run);
      const int happiness = save::currentSlotInt(save::happinessKeys, 0);
      save::setSaveArray(save::happinessKeys[static_cast<std::size_t>(save::currentSlot())],
                         happinessAfterLoss(happiness));
      showReplayHomePanel();
    }, true);
  });
}

// Home or REPLAY while the lost run's evolution runs: the cut-scene ends
// here with its result stored, and closing the run's scope takes the
// evolution path's steps with it.
void endDashEvolution() {
  auto& s = state();
  // Without an evolution under way this does nothing, so both bars can call it unconditionally.
  // The flag is cleared here because closing the run's scope also drops the callback that would
  // have cleared it.
  if (!s.view.evolving) return;
  s.view.evolving = false;
  battle::endVoxavolve();
}

void leavePanel() {
  auto& s = state();
  display::remove(s.view.panel);
  s.view.panel = nullptr;
  s.view.replayBar = s.view.homeBar = nullptr;
  // With this off, a release on the other bar is ignored, so one panel leads to one way out.
  s.view.panelLive = false;
}

void onReplayTouch(const TouchEvent& e) {
  auto& s = state();
  if (e.phase == TouchPhase::Began) app::playBeep();
  if (e.phase != TouchPhase::Ended || !s.view.panelLive) return;
  const int level = s.view.run ? s.view.run->dashLevel : 1;
  leavePanel();
  // The evolution ends before the pet is rebuilt, so the new sprite is made from the stored
  // result. The old run's scope closes before startDash puts a new run into the view.
  endDashEvolution();
  rebuildPet();
  if (auto run = s.view.run) {
    removeDashGround(*run);
    run->scope.close();  // every pending step of the old run goes with it
  }
  startDash(level);
}

void onHomeTouch(const TouchEvent& e) {
  auto& s = state();
  if (e.phase == TouchPhase::Began) app::playBeep();
  if (e.phase != TouchPhase::Ended || !s.view.panelLive) return;
  leavePanel();
  endDashEvolution();
  float homeY = pet::petHomeY();
  if (auto run = s.view.run) {
    // The run's own home height takes the place of the general one, and is read before the run's
    // scope closes.
    homeY = run->dashHomeY;
    run->scope.close();
  }
  rebuildPet();
  returnHomeFromDash(homeY);
  battle::gamesService.notificationOkay = true;
}

}  // namespace

const DashView& dashView() { return state().view; }

void installDashEntry() {
  auto& s = state();
  // Both scopes are closed before the state is replaced, so nothing started by an earlier select
  // or run goes on beside the fresh state.
  s.select.close();
  s.mode.close();
  s = DashState{};
  care::modeEntries().showDashLevelSelect = [] { showDashLevelSelect(); };
}

void showDashLevelSelect() {
  auto& s = state();
  s.select.close();
  s.select = pet::screenScope().child();
  s.view.selectClosing = false;
  auto view = s.select.own(engine::widget::newScrollView({.x = 320 + 2000, .y = 576, .width = 600, .height = 500,
                                                          .scrollWidth = 600, .scrollHeight = 500,
                                                          .backgroundColor = engine::Color{0, 0, 0, 1}}));
  s.view.dashLevelMenu = view;
  for (int i = 0; i < kCardCount; ++i) {
    const auto& look = kCards[static_cast<std::size_t>(i)];
    // Cards stand 600 apart with centres at 300, 900 and so on up to 3300, which fills the scroll
    // width of 3600 set below.
    auto card = makeLevelCard(600.0f * i, text(look.titleEntry), look.top, look.bottom);
    view->insert(card);
    s.view.cards[static_cast<std::size_t>(i)] = card;
  }
  for (float x : {2100.0f, 2680.0f, 3350.0f}) {
    auto soon = display::newText({.text = text(12), .x = x, .y = 200, .font = pet::gameFont, .fontSize = 38,
                                  .align = engine::TextAlign::Center});
    soon->rotation = -45;
    view->insert(soon);
  }
  view->setScrollWidth(3600);
  // While the select is open the battle button closes it; both ways out of the select put the
  // usual handler back.
  care::setBattleButtonHandler(closeDashMenu);
  for (int i = 0; i < kCardCount; ++i) {
    auto& card = s.view.cards[static_cast<std::size_t>(i)];
    // Indices 0 to 2 are levels 1 to 3 and take touches; the later cards are dimmed and get no
    // listener.
    if (i < openDashLevels) {
      s.select.onTouch(card, [level = i + 1](const TouchEvent& e) { return onLevelCardTouch(level, e); });
    } else {
      card->alpha = 0.5f;
    }
  }
  s.select.transitionTo(view, {.time = kSelectSlideMs, .x = 320});
}

void startDash(int level) {
  auto& s = state();
  battle::gamesService.notificationOkay = false;
  pet::pauseCareTick();
  pet::removePoops();

  // Ends whatever the last run's end flow still has pending, its panel included, before the new
  // run gets a fresh mode scope.
  s.mode.close();
  s.mode = pet::screenScope().child();
  s.view.evolutionDue = false;
  s.view.evolving = false;
  s.view.finishBanner = nullptr;

  auto petNow = pet::petSprite;
  if (!petNow) return;
  auto& b = pet::build();
  // prepareDashScene
  b.walkingRight = std::nullopt;
  b.walkHalted = true;
  pet::removePoops();
  // Leaves the pet mirrored whichever way it was facing, then at half size: a scale of 1.2 by 1.2
  // becomes -0.6 by 0.6. The halving works on the present scale, so reusing a sprite for a second
  // run would leave it at a quarter; REPLAY makes a new one first.
  if (petNow->xScale > 0) petNow->xScale = -petNow->xScale;
  petNow->xScale *= 0.5f;
  petNow->yScale *= 0.5f;
  // Measured after the halving and before the turn to 90 degrees below, so these are the run-size
  // halves of the upright pet.
  const float halfWidth = std::fabs(petNow->contentWidth()) / 2;
  const float halfHeight = std::fabs(petNow->contentHeight()) / 2;
  const auto key = save::currentSpecies();
  const auto stage = battle::currentStage();
  const bool lateStage = stage && (*stage == battle::Stage::Valorim || *stage == battle::Stage::Zephran ||
                                   *stage == battle::Stage::Pinnark);

  s.view.run = buildRun(s.mode, {.level = level, .pet = petNow, .halfWidth = halfWidth, .halfHeight = halfHeight,
                                 .lateStage = lateStage,
                                 .onEnd = [](const RunPtr& run, RunEnd how) {
                                   if (how == RunEnd::Finished) showLevelFinish(run);
                                   else onDashOver(run);
                                 },
                                 .onGlideEnd = [](const RunPtr& run) { startLevelScript(*run); }});
  const auto& run = s.view.run;
  run->scope.transitionTo(petNow, {.time = 1, .x = static_cast<float>(bySpecies(
                                                  species::catalogue().battleXBySpecies, key, 200)),
                                   .rotation = 90});
  petNow->setSequence("walking");
  petNow->play();
  if (pet::actionButtonGroup)
    run->scope.transitionTo(pet::actionButtonGroup, {.time = 200, .y = pet::actionButtonGroup->y + 300});
  if (b.backgroundImage) run->scope.transitionTo(b.backgroundImage, {.time = 500, .alpha = 1});
}

}  // namespace runner
