/*
 * Runs the battle button and the two menus behind it. One listener slot on the button is passed
 * around: the opening touch halts the pet and shows the main menu, whose close handler then takes
 * the slot, and the online submenu or a mode may take it next. Each menu lives in its own scope,
 * and a flag lets one entry or the close win. The pet's busy state is set once at opening,
 * survives the step into the submenu, and is given back by a close or by the leader board entry.
 */
#include "care/battle_menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/fixed_settings.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/care_touch.h"
#include "care/mode_entries.h"
#include "care/refuse_care.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "pet/button_gates.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "save/save.h"

namespace care {
namespace {

// --- the battle button's one listener --------------------------------------

// The handler is a listener of the build's scope on the build's battle button.
void putHandler(BattleButtonHandler kind, engine::TouchListener fn) {
  // The old listener goes before the new one is added, so repeated calls never stack listeners
  // from here. The recorded kind stays None when fn is empty or onTouch returns no id.
  pet::PetScreenBuild& b = pet::build();
  BattleMenuState& m = battleMenuState();
  b.scope().removeListener(std::exchange(m.handlerId, 0));
  m.handler = BattleButtonHandler::None;
  if (!fn) return;
  m.handlerId = b.scope().onTouch(b.battleButtonTouch, std::move(fn));
  if (m.handlerId) m.handler = kind;
}

void takeHandlerOff() { putHandler(BattleButtonHandler::None, {}); }

// What every close of a menu gives back.
void releaseBusy(pet::PetScreenBuild& b) {
  b.isBusy = false;
  b.walkingRight = false;
  b.walkHalted = false;
  // Puts back the count saved when the button was pressed: a walk stopped at step 12 resumes at
  // 12, and with nothing saved it starts from 0.
  b.walkSteps = b.savedWalkSteps.value_or(0);
  battle::growth().fightInProgress = false;
}

// --- building a menu ---------------------------------------------------------

struct Entry {
  std::string text;
  float size = 32;
  std::function<void()> onRelease;
};

// The menu of the build in force, by which one.
engine::GroupPtr& menuOf(BattleMenuState& m, bool online) { return online ? m.onlineMenu : m.menu; }
engine::Scope& scopeOf(BattleMenuState& m, bool online) { return online ? m.onlineMenuScope : m.menuScope; }
// Set once an entry is chosen or the menu is closing. It has to be cleared when the menu goes, or
// the flag would outlast it.
bool& leavingOf(BattleMenuState& m, bool online) { return online ? m.onlineEntryChosen : m.entryChosen; }

// A menu in a scope of its own, made anew (the one shown before goes); its
// entries take touches once it has slid in from the right.
void showMenu(bool online, const std::string& name, const std::vector<Entry>& entries) {
  BattleMenuState& m = battleMenuState();
  // The callback empties the state's group pointer, and an empty pointer is how claimEntry and
  // onMenuClose know that the menu has gone.
  const engine::Scope& scope = reopenPanel(scopeOf(m, online), [online] { menuOf(battleMenuState(), online).reset(); });
  leavingOf(m, online) = false;

  auto group = scope.own(engine::display::newGroup());
  group->name = name;
  menuOf(m, online) = group;
  const float n = static_cast<float>(entries.size());
  // Bar centres span n - 1 spacings, half a bar sticks out at either end, and the 40 leaves a
  // margin of 20 above and below.
  const float height = (n - 1) * kMenuEntrySpacing + kMenuEntryHeight + 40;
  auto panel = engine::display::newRoundedRect(group, 320, kMenuCentreY, kMenuEntryWidth + 40, height, 5);
  panel->setFillColor(0, 0, 0, 0.6f);
  // Centres the column on kMenuCentreY: with five entries the third bar sits on it and the first
  // is two spacings higher, with four the first is one and a half higher.
  const float firstY = kMenuCentreY - (n - 1) * kMenuEntrySpacing / 2;
  std::vector<std::pair<engine::ObjectPtr, std::function<void()>>> bars;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const float y = firstY + kMenuEntrySpacing * static_cast<float>(i);
    auto bar = engine::display::newRect(group, 320, y, kMenuEntryWidth, kMenuEntryHeight);
    bar->name = entries[i].text;
    bar->setFillColor(0.08f, 0.08f, 0.16f, 0.85f);
    bar->strokeWidth = 2;
    bar->setStrokeColor(1, 1, 1, 0.7f);
    engine::display::newText({.parent = group,
                              .text = entries[i].text,
                              .x = 320,
                              .y = y,
                              .font = pet::gameFont,
                              .fontSize = entries[i].size,
                              .align = engine::TextAlign::Center,
                              .color = {1, 1, 1, 1}});
    bars.emplace_back(bar, entries[i].onRelease);
  }

  // The children are laid out at their final places, so the group only has to slide from this
  // offset back to 0.
  group->x = kMenuOffscreenDx;
  // Scope and bars are captured by value because this runs after showMenu has returned, when the
  // caller's entries list no longer exists.
  scope.transitionTo(group, {.time = kMenuSlideInMs, .x = 0.f, .onComplete = [scope, bars] {
                               for (const auto& [bar, act] : bars)
                                 scope.onTouch(bar, [act](const engine::TouchEvent& e) { return beepThenAct(e, act); });
                             }});
}

// An entry was released: the menu takes no further releases.
bool claimEntry(bool online) {
  BattleMenuState& m = battleMenuState();
  // A second release, say on another bar during the slide-out, finds the flag set and does
  // nothing.
  if (!menuOf(m, online) || leavingOf(m, online)) return false;
  leavingOf(m, online) = true;
  return true;
}

// An entry that slides its menu out, then hands over to its target.
std::function<void()> slideOutThen(bool online, std::function<void()> target) {
  return [online, target = std::move(target)] {
    if (!claimEntry(online)) return;
    BattleMenuState& m = battleMenuState();
    const engine::Scope& scope = scopeOf(m, online);
    const engine::GroupPtr& group = menuOf(m, online);
    scope.transitionTo(group, {.time = kMenuSlideOutMs, .x = group->x + kMenuOffscreenDx, .onComplete = [online, target] {
                                 BattleMenuState& mm = battleMenuState();
                                 scopeOf(mm, online).close();
                                 leavingOf(mm, online) = false;
                                 // The handler comes off before the target runs, since the target
                                 // may install its own: showOnlineMenu puts the submenu's close
                                 // handler on the button, and a later removal would take that one
                                 // away.
                                 takeHandlerOff();
                                 target();
                               }});
  };
}

// An entry that removes its menu at once and calls its target.
std::function<void()> removeThen(bool online, std::function<void()> target) {
  // Unlike slideOutThen, this leaves the close handler on the button. Unless the target replaces
  // it, the next press reaches onMenuClose with no group and gives the pet screen back.
  return [online, target = std::move(target)] {
    if (!claimEntry(online)) return;
    BattleMenuState& m = battleMenuState();
    scopeOf(m, online).close();
    leavingOf(m, online) = false;
    target();
  };
}

// The close handler of a menu, while it is shown: a release gives the pet
// screen back. While a chosen entry's slide-out runs it ignores releases.
bool onMenuClose(const engine::TouchEvent& event, bool online) {
  return beepThenAct(event, [online] {
    pet::PetScreenBuild& b = pet::build();
    BattleMenuState& m = battleMenuState();
    const engine::GroupPtr& group = menuOf(m, online);
    if (group && leavingOf(m, online)) return;
    // The button stays without a listener until the slide-out completes, so the menu can't be
    // reopened while it is leaving.
    takeHandlerOff();
    releaseBusy(b);
    if (!group) {  // the submenu already went ("Show Invites")
      attachBattleButtonTouch();
      return;
    }
    leavingOf(m, online) = true;  // its entries are done too
    engine::transition::cancel(group);  // a slide-in still under way
    // The end point is relative to the current x, so a menu caught halfway in moves right by the
    // full offset from where it stands.
    scopeOf(m, online).transitionTo(group, {.time = kMenuCloseMs, .x = group->x + kMenuOffscreenDx, .onComplete = [online] {
                                              BattleMenuState& mm = battleMenuState();
                                              scopeOf(mm, online).close();
                                              leavingOf(mm, online) = false;
                                              attachBattleButtonTouch();
                                            }});
  });
}

void onLeaderBoardReply(const battle::GamesServiceEvent& reply) {
  // The service is looked up again because the reply may come after the submission. A failed reply
  // and an absent service end in the same message.
  if (!reply.isError && battle::gamesService.system) {
    battle::gamesService.system->showLeaderboard(app::fixedSettings().leaderboardId, {});
  } else {
    pet::showMessage(kLeaderBoardError);
  }
}

void showInvites() {
  // Cleared before the online battle starts, so that a join left from an earlier one doesn't carry
  // over.
  battle::gamesService.peerJoined = false;
  battle::gamesService.addText("GAMES SHOWINVITES: waiting for an invitation");
  modeEntries().startOnlineBattle(OnlineStart::AwaitInvitation);
  battle::gamesService.showInvitations();
}

}  // namespace

std::string chartEntryText(const std::string& platformName) {
  return platformName == "Android" ? "VOXAVOLUTION-CHART" : "EVOLUTION-CHART";
}

// The Android label has 18 characters against 15, hence the smaller size. Both functions test the
// same name and should change together.
float chartEntrySize(const std::string& platformName) { return platformName == "Android" ? 26 : 32; }

int highestLevel() {
  int best = 0;
  // An empty slot counts as 0, so levels 3, 30 and empty give 30, and no pets at all give 0.
  for (int slot = save::kFirstSlot; slot <= save::kSlotCount; ++slot) {
    best = std::max(best, save::slotInt(save::levelKeys[slot], 0));
  }
  return best;
}

bool onBattleButtonTouch(const engine::TouchEvent& event) {
  return beepThenAct(event, [] {
    pet::PetScreenBuild& b = pet::build();
    if (!pet::buttonMayAct(pet::ActionButton::Battle, b)) return;
    battle::saveHomePositions();
    // A refusal returns before the handler is taken off, so the button can be pressed again. A
    // missing hunger value counts as 0, which also refuses.
    if (save::currentSlotInt(save::hungerKeys, 0) == 0 || b.isSick || b.isHurt) {
      b.walkHalted = true;
      b.walkingRight = std::nullopt;
      refuseCare();
      return;
    }
    takeHandlerOff();
    b.canWalk = false;
    b.isBusy = true;
    // Saved before the next line overwrites it with a count past the walk's limit; releaseBusy
    // reads it back.
    b.savedWalkSteps = b.walkSteps;
    b.walkSteps = pet::PetScreenBuild::walkStepLimit + 20;
    auto sprite = pet::petSprite;
    auto open = [] {
      // The build is fetched afresh because this may run from the transition's completion, after
      // the touch handler has returned.
      pet::PetScreenBuild& bb = pet::build();
      bb.isBusy = true;
      bb.walkingRight = std::nullopt;
      bb.walkHalted = true;
      // Worked out at each opening and stored either way, so the stored flag can also go back to
      // false. A level equal to featureLevel counts as reached.
      const bool reached = highestLevel() >= bb.featureLevel;
      save::setNewNewSaveArray(kFeatureLevelIndex, reached);
      engine::print(std::string("getNewNewSaveArray(22) = ") + (reached ? "true" : "false"));
      showBattleMenu();
    };
    if (!sprite) {
      open();
      return;
    }
    sprite->x = pet::kPetHomeX;
    sprite->setSequence("standing");
    sprite->play();
    // With no destination given, the transition serves only as a very short delay before the menu
    // opens.
    b.scope().transitionTo(sprite, {.time = 1, .onComplete = open});
  });
}

void showBattleMenu() {
  const std::string platform = engine::platform::platformName();
  const std::vector<Entry> entries = {
      {chartEntryText(platform), chartEntrySize(platform), slideOutThen(false, [] { modeEntries().showChart(); })},
      {"VOXA-WORLD", 32, removeThen(false, [] {
         // Checked before the teardown, or the pet screen would go with nothing to take its place.
         if (!modeEntries().enterWorld) return;  // no world in this run
         pet::teardownGameScreen();
         modeEntries().enterWorld();
       })},
      {"VOXA-DASH", 32, slideOutThen(false, [] { modeEntries().showDashLevelSelect(); })},
      {"BATTLE", 32, removeThen(false, [] {
         modeEntries().enterOfflineBattle();
         // Replaces whatever handler is on the button by then, including the close handler that
         // removeThen left there.
         attachBattleButtonTouch();
       })},
      {"ONLINE", 32, slideOutThen(false, [] { showOnlineMenu(); })},
  };
  showMenu(false, "battleMenu", entries);
  // On the button at once, so the menu can be closed while it is still sliding in and its entries
  // don't respond yet.
  putHandler(BattleButtonHandler::MenuClose, [](const engine::TouchEvent& e) { return onMenuClose(e, false); });
}

void showOnlineMenu() {
  const std::vector<Entry> entries = {
      {"VOXA-ONLINE", 32, slideOutThen(true, [] { modeEntries().openLobby(); })},
      {"Leader Board", 32, slideOutThen(true, [] { showLeaderBoard(); })},
      {"Show Invites", 32, removeThen(true, [] { showInvites(); })},
      {"Select Players", 32, slideOutThen(true, [] { modeEntries().startOnlineBattle(OnlineStart::PlayerPicker); })},
  };
  showMenu(true, "onlineMenu", entries);
  putHandler(BattleButtonHandler::OnlineMenuClose, [](const engine::TouchEvent& e) { return onMenuClose(e, true); });
}

void showLeaderBoard() {
  takeHandlerOff();
  // The pet screen is given back before the score is sent, so it doesn't wait for the service's
  // reply.
  releaseBusy(pet::build());
  attachBattleButtonTouch();
  const int score = highestLevel();
  if (!battle::gamesService.system) {
    // Takes the same path as a failed submission, so the player sees one message for both.
    onLeaderBoardReply({.type = "submitScore", .isError = true});
    return;
  }
  battle::gamesService.system->submitScore(app::fixedSettings().leaderboardId, score, onLeaderBoardReply);
}

void attachBattleButtonTouch() { putHandler(BattleButtonHandler::BattleButtonTouch, onBattleButtonTouch); }

void detachBattleButtonTouch() {
  // Removes the opening listener only; a menu's close handler or a mode's own handler stays.
  if (battleMenuState().handler == BattleButtonHandler::BattleButtonTouch) takeHandlerOff();
}

// An empty handler just clears the button, and the recorded kind is then None rather than Mode.
void setBattleButtonHandler(engine::TouchListener handler) { putHandler(BattleButtonHandler::Mode, std::move(handler)); }

BattleButtonHandler battleButtonHandler() { return battleMenuState().handler; }

// The argument is ignored: putHandler works on the build in force, so that build must already have
// its battle button.
void attachBattleButton(pet::PetScreenBuild&) { attachBattleButtonTouch(); }

}  // namespace care
