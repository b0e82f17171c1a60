// The battle button's menu: its gate, opening, close, each entry's hand-back
// (through the stand-in modes), the leaderboard and the online submenu.
#include <algorithm>
#include <optional>

#include "battle/growth.h"
#include "battle/online/online_start.h"
#include "care/battle_menu.h"
#include "runner/dash_entry.h"
#include "engine/platform/platform.h"
#include "care/mode_entries.h"
#include "chart/chart_screen.h"
#include "lobby/lobby.h"
#include "tests/care/care_fixture.h"

namespace caretest {
namespace {

using care::BattleButtonHandler;

// Drives the battle button's menu and its online submenu with simulated touches on a standing pet
// screen, then checks the state the screen is left in. A test builds the pet, presses the battle
// button, lets virtual time pass for the slide and taps an entry by its label. The button's
// current handler, the build's isBusy flag and the shared growth state show who holds the screen.
// Tests that watch an entry replace its function in care::modeEntries() before choosing it. Time
// has to be advanced between steps, because entries take no touch until the menu is in.
class BattleMenuTest : public CareTest {
 protected:
  void openMenu() {
    pressBattle();
    advanceMs(150);  // the 1-ms step, then the 100-ms slide-in
  }
  // A bar's object name equals its label, so the label is enough to find it. A failed ASSERT here
  // leaves this helper but not the calling test, which runs on with the failure recorded.
  void chooseEntry(const std::string& text) {
    auto bar = findByName(text);
    ASSERT_TRUE(bar) << text;
    ASSERT_TRUE(tap(bar)) << text;
  }
  // Goes through the main menu, so the pet screen has to be idle and the battle button must carry
  // its opening handler.
  void openOnlineMenu() {
    openMenu();
    chooseEntry("ONLINE");
    advanceMs(450);  // 300-ms slide-out, then the submenu's slide-in
  }
  // Collects the labels in child order and skips children that are not Text. A missing menu gives
  // an empty list, so the caller's comparison fails with a readable difference instead of a null
  // access.
  std::vector<std::string> entryTexts(const std::string& menuName) {
    std::vector<std::string> texts;
    auto group = std::dynamic_pointer_cast<engine::Group>(findByName(menuName));
    if (!group) return texts;
    for (const auto& child : group->children())
      if (auto t = std::dynamic_pointer_cast<engine::Text>(child)) texts.push_back(t->text());
    return texts;
  }
};

TEST_F(BattleMenuTest, AReleaseHoldsThePetAndOpensTheMenuAMillisecondLater) {
  build({.hunger = 2});
  // 17 and 260 differ from the 80 and 320 that the press sets, so the checks below can tell a
  // saved value from an overwritten one.
  b().walkSteps = 17;
  petSprite().x = 260;
  pressBattle();
  EXPECT_TRUE(b().isBusy);
  EXPECT_FALSE(b().canWalk);
  EXPECT_EQ(b().savedWalkSteps, 17);
  EXPECT_EQ(b().walkSteps, 80);
  EXPECT_EQ(petSprite().x, 320);
  EXPECT_EQ(petSprite().sequence(), "standing");
  EXPECT_EQ(battle::growth().homePetX, 260);  // saved before it moved

  // One frame is enough for the 1-ms step but not for the 100-ms slide, so the menu exists here
  // while its x is still above 0.
  advanceFrames(1);
  EXPECT_TRUE(printed("getNewNewSaveArray(22) = false"));
  EXPECT_EQ(save::getNewNewSaveArray(care::kFeatureLevelIndex), false);
  EXPECT_TRUE(b().walkHalted);
  // The direction is an optional: empty means neither way while the menu holds the pet, which is
  // different from the false it gets on closing.
  EXPECT_FALSE(b().walkingRight.has_value());
  auto menu = findByName("battleMenu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::MenuClose);
  EXPECT_GT(menu->x, 0);
  // The care tick is not paused by the menu.
  EXPECT_FALSE(engine::timer::isPaused(pet::careTickTimer));

  advanceMs(120);
  EXPECT_EQ(menu->x, 0);
  const std::vector<std::string> expected = {"EVOLUTION-CHART", "VOXA-WORLD", "VOXA-DASH", "BATTLE", "ONLINE"};
  EXPECT_EQ(entryTexts("battleMenu"), expected);
  // Stacked 110 apart, top to bottom, each 500 x 100.
  float lastY = 0;
  for (const auto& text : expected) {
    auto bar = findByName(text);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->width(), 500);
    EXPECT_EQ(bar->height(), 100);
    // 0 marks the first bar, which has no bar above it to measure from. The five bars therefore
    // give four gaps of 110.
    if (lastY != 0) {
      EXPECT_FLOAT_EQ(bar->y - lastY, 110);
    }
    lastY = bar->y;
    EXPECT_LT(bar->contentBounds().yMax, 950);  // above the action buttons
  }
  EXPECT_EQ(findByText("EVOLUTION-CHART")->fontSize(), 32);
}

TEST_F(BattleMenuTest, FeatureLevelEntryIsWrittenOnEveryOpening) {
  build({.hunger = 5});
  // The pet in slot 1 stays at the default level 3, so slot 9 alone moves the entry: level 5 gives
  // true, and level 4 on the second opening gives false.
  save::setSaveArray(save::levelKeys[9], 5);
  openMenu();
  EXPECT_TRUE(printed("getNewNewSaveArray(22) = true"));
  EXPECT_EQ(save::getNewNewSaveArray(care::kFeatureLevelIndex), true);
  pressBattle();  // close
  advanceMs(150);
  save::setSaveArray(save::levelKeys[9], 4);
  // Drops the first opening's output, so the line checked next can only come from the second one.
  clearConsole();
  openMenu();
  EXPECT_TRUE(printed("getNewNewSaveArray(22) = false"));
  EXPECT_EQ(save::getNewNewSaveArray(care::kFeatureLevelIndex), false);
}

TEST_F(BattleMenuTest, TheChartEntryByPlatform) {
  EXPECT_EQ(care::chartEntryText("Android"), "VOXAVOLUTION-CHART");
  EXPECT_EQ(care::chartEntrySize("Android"), 26);
  EXPECT_EQ(care::chartEntryText("Linux"), "EVOLUTION-CHART");
  EXPECT_EQ(care::chartEntrySize("iPhone OS"), 32);
  // Set before the build and the opening, so the menu's text is made under the overridden name.
  engine::platform::setPlatformNameOverride("Android");
  build({.hunger = 5});
  openMenu();
  auto text = findByText("VOXAVOLUTION-CHART");
  // Cleared before the ASSERT, because a failing ASSERT returns from the test at once and would
  // leave the override in force for later tests.
  engine::platform::setPlatformNameOverride(std::nullopt);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->fontSize(), 26);
}

TEST_F(BattleMenuTest, EntriesTakeNoTouchUntilTheMenuIsIn) {
  int calls = 0;
  care::modeEntries().showDashLevelSelect = [&calls] { ++calls; };
  build({.hunger = 5});
  pressBattle();
  advanceFrames(1);
  auto dash = findByName("VOXA-DASH");
  ASSERT_TRUE(dash);
  EXPECT_FALSE(dash->hasTouchListener());
  advanceMs(120);
  EXPECT_TRUE(dash->hasTouchListener());
}

TEST_F(BattleMenuTest, TheBattleButtonClosesTheMenu) {
  build({.hunger = 5});
  b().walkSteps = 12;
  openMenu();
  // Set by hand so that the check after the press shows the close itself clearing it.
  battle::growth().fightInProgress = true;
  // Held across the close, since the menu can no longer be found by name once it is removed.
  auto menu = findByName("battleMenu");
  pressBattle();
  EXPECT_FALSE(b().isBusy);
  EXPECT_EQ(b().walkingRight, false);
  EXPECT_FALSE(b().walkHalted);
  EXPECT_EQ(b().walkSteps, 12);
  EXPECT_FALSE(battle::growth().fightInProgress);
  // No listener on the battle button during the 100-ms slide-out.
  EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::None);
  // A press in this gap must not begin a second opening, which would set isBusy again.
  pressBattle();
  EXPECT_FALSE(b().isBusy);
  advanceMs(120);
  EXPECT_TRUE(menu->isRemoved());
  EXPECT_FALSE(findByName("battleMenu"));
  // The pet keeps standing at x 320 until a later action lets it walk.
  EXPECT_FALSE(b().canWalk);
  EXPECT_EQ(petSprite().x, 320);
  expectPetScreenUsable();
  // ... and the menu opens again.
  openMenu();
  EXPECT_TRUE(findByName("battleMenu"));
}

// Every entry hands the pet screen back, leaving it fully usable.
TEST_F(BattleMenuTest, EachEntryHandsThePetScreenBack) {
  // The entry doubles as the bar's name, online picks which menu it is in, and settleMs is the
  // wait after choosing it, before the checks and most of the follow-up touches.
  struct Row {
    const char* what;
    bool online;
    const char* entry;
    double settleMs;
  };
  const Row rows[] = {
      {"chart", false, "EVOLUTION-CHART", 400},     {"world", false, "VOXA-WORLD", 800},
      {"runner", false, "VOXA-DASH", 400},
      {"lobby", true, "VOXA-ONLINE", 400},          {"leaderboard", true, "Leader Board", 400},
      {"invitations", true, "Show Invites", 100},   {"player picker", true, "Select Players", 400},
  };
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // The first pass has no earlier screen to take down. Later passes end the previous one, so
    // each row starts from a fresh build.
    if (!first) pet::teardownGameScreen();
    first = false;
    build({.hunger = 4});
    // Read after this row's build, so a larger number later means that the entry itself led to
    // another build.
    const auto serial = b().serial;
    if (r.online) {
      openOnlineMenu();
      ASSERT_TRUE(findByName("onlineMenu"));
      EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::OnlineMenuClose);
    } else {
      openMenu();
    }
    chooseEntry(r.entry);
    if (std::string(r.entry) == "VOXA-WORLD") {
      // The world stands until its exit bar is released.
      auto exitBar = findByName("worldExitButton");
      ASSERT_TRUE(exitBar);
      ASSERT_TRUE(tap(exitBar));
    }
    // For VOXA-WORLD the exit bar is already released by now, so its 800 ms covers the way back.
    // The other rows spend this time on the entry's own opening.
    advanceMs(r.settleMs);
    if (std::string(r.entry) == "Show Invites" || std::string(r.entry) == "Select Players") {
      // The connecting screen stands until its back button is released.
      auto back = findByName("connectBackButton");
      ASSERT_TRUE(back);
      ASSERT_TRUE(tap(back));
    }
    if (std::string(r.entry) == "VOXA-DASH") {
      // The level select stands until the battle button closes it.
      ASSERT_TRUE(runner::dashView().dashLevelMenu);
      pressBattle();
      advanceMs(400);
    }
    if (std::string(r.entry) == "VOXA-ONLINE") {
      // The lobby stands until its menu's Back closes it.
      EXPECT_TRUE(b().isBusy);
      ASSERT_TRUE(lobby::lobbyIsOpen());
      ASSERT_TRUE(tap(findByName("Back outline")));
      EXPECT_FALSE(lobby::lobbyIsOpen());
    }
    if (std::string(r.entry) == "EVOLUTION-CHART") {
      // The chart stands until its back button ends it.
      EXPECT_TRUE(b().isBusy);
      ASSERT_TRUE(chart::chartIsOpen());
      ASSERT_TRUE(tap(chart::chartView().backButton));
    }
    EXPECT_FALSE(findByName("battleMenu"));
    EXPECT_FALSE(findByName("onlineMenu"));
    EXPECT_FALSE(findByName("worldExitCover"));
    expectPetScreenUsable();
    EXPECT_FALSE(battle::growth().fightInProgress);
    if (std::string(r.entry) == "VOXA-WORLD") {
      EXPECT_GT(b().serial, serial);  // a new pet screen
      EXPECT_TRUE(b().canWalk);
    }
    // Read back from the file on disk: visiting an entry and returning costs the pet no hunger.
    EXPECT_EQ(savedHunger(), 4);
    pressAlertButton("OK");  // the leaderboard's alert

    // The pet screen answers its buttons again.
    openMenu();
    EXPECT_TRUE(findByName("battleMenu"));
    pressBattle();
    advanceMs(150);
    pressFood();
    EXPECT_TRUE(b().foodMenuOpen);
    pressFood();
    advanceMs(150);
  }
}

TEST_F(BattleMenuTest, AfterAnEntryIsChosenTheBattleButtonWaitsForIt) {
  bool busyWhenOpened = false;
  int opened = 0;
  // Counts the call and then runs the real level select, so the later press on the battle button
  // has something to close.
  care::modeEntries().showDashLevelSelect = [&] {
    ++opened;
    busyWhenOpened = b().isBusy;
    runner::showDashLevelSelect();
  };
  build({.hunger = 4});
  openMenu();
  chooseEntry("VOXA-DASH");
  EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::MenuClose);
  pressBattle();  // during the 300-ms slide-out
  EXPECT_TRUE(b().isBusy);
  // A second entry cannot be chosen either.
  auto battleEntry = findByName("BATTLE");
  ASSERT_TRUE(battleEntry);
  // Raw touches on the middle of the 500-wide bar (left edge plus 250). contentBounds is read
  // afresh because the bar is moving with the slide-out.
  touch(engine::TouchPhase::Began, battleEntry->contentBounds().xMin + 250, battleEntry->y);
  touch(engine::TouchPhase::Ended, battleEntry->contentBounds().xMin + 250, battleEntry->y);
  // Long enough for the 300-ms slide-out to end and open the level select, so a count of 1 shows
  // that only the first choice took effect.
  advanceMs(400);
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(busyWhenOpened);
  pressBattle();  // the level select's close
  advanceMs(400);
  expectPetScreenUsable();
}

TEST_F(BattleMenuTest, ClosingTheMenuEndsItsEntries) {
  int opened = 0;
  care::modeEntries().showDashLevelSelect = [&] { ++opened; };
  build({.hunger = 4});
  openMenu();
  auto dash = findByName("VOXA-DASH");
  // Taken while the menu is at rest, so the touches below land where the entry stood before the
  // close began.
  const float x = dash->contentBounds().xMin + 250, y = dash->y;
  pressBattle();  // the close starts its slide-out
  touch(engine::TouchPhase::Began, x, y);
  touch(engine::TouchPhase::Ended, x, y);
  advanceMs(200);
  EXPECT_EQ(opened, 0);
  expectPetScreenUsable();
}

TEST_F(BattleMenuTest, TheOnlineSubmenu) {
  build({.hunger = 4});
  openOnlineMenu();
  const std::vector<std::string> expected = {"VOXA-ONLINE", "Leader Board", "Show Invites", "Select Players"};
  EXPECT_EQ(entryTexts("onlineMenu"), expected);
  EXPECT_TRUE(b().isBusy);
  // Its close handler gives the pet screen back.
  pressBattle();
  advanceMs(150);
  EXPECT_FALSE(findByName("onlineMenu"));
  expectPetScreenUsable();
}

TEST_F(BattleMenuTest, TheLeaderboardGivesThePetScreenBackThenReportsItsError) {
  build({.hunger = 4});
  // Slot 1 holds level 3, so the 11 expected from highestLevel() at the end has to come from
  // another slot.
  save::setSaveArray(save::levelKeys[3], 11);
  openOnlineMenu();
  chooseEntry("Leader Board");
  advanceMs(350);
  // Checked with the alert still unanswered, so the alert does not hold the pet screen.
  expectPetScreenUsable();
  const auto shown = alerts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "VOXA-R9");
  EXPECT_EQ(shown[0].message, "Leader Board Error");
  EXPECT_EQ(shown[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(care::highestLevel(), 11);
}

TEST_F(BattleMenuTest, ShowInvitesWaitsForAPeerAndTheBattleButtonGivesTheScreenBack) {
  // Stays empty unless the replaced entry runs, so a missing call is told apart from a wrong start
  // kind.
  std::optional<care::OnlineStart> started;
  care::modeEntries().startOnlineBattle = [&started](care::OnlineStart how) { started = how; };
  build({.hunger = 4});
  openOnlineMenu();
  // Set to true beforehand so that the check after the choice proves the entry resets it.
  battle::gamesService.peerJoined = true;
  clearConsole();
  chooseEntry("Show Invites");
  EXPECT_FALSE(findByName("onlineMenu"));  // removed at once
  EXPECT_FALSE(battle::gamesService.peerJoined);
  ASSERT_TRUE(started);
  EXPECT_EQ(*started, care::OnlineStart::AwaitInvitation);
  // A line in the games-service log, then the service's own list (which
  // the stand-in service answers with an error).
  EXPECT_TRUE(printed("GAMES SHOWINVITES: waiting for an invitation"));
  EXPECT_TRUE(std::any_of(consoleLines().begin(), consoleLines().end(),
                          [](const std::string& l) { return l.starts_with("GAMES SHOWINVITES: error"); }));
  EXPECT_TRUE(b().isBusy);
  EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::OnlineMenuClose);
  pressBattle();  // at once: the submenu is already gone
  expectPetScreenUsable();
}

TEST_F(BattleMenuTest, ThePlayerPickerAndTheLobbyStartFromTheSubmenu) {
  std::optional<care::OnlineStart> started;
  int lobby = 0;
  // Starts the real attempt and abandons it at once, which frees the pet screen for the second
  // openOnlineMenu() below.
  care::modeEntries().startOnlineBattle = [&started](care::OnlineStart how) {
    started = how;
    battle::startOnlineBattle(how);
    battle::abandonOnlineAttempt();  // its back button
  };
  // This replacement has to release isBusy and put the button's touch handler back itself, or the
  // final usability check would fail.
  care::modeEntries().openLobby = [&lobby] {
    ++lobby;
    // As the lobby's close.
    pet::build().isBusy = false;
    care::attachBattleButtonTouch();
  };
  build({.hunger = 4});
  openOnlineMenu();
  chooseEntry("Select Players");
  advanceMs(350);
  ASSERT_TRUE(started);
  EXPECT_EQ(*started, care::OnlineStart::PlayerPicker);
  openOnlineMenu();
  chooseEntry("VOXA-ONLINE");
  advanceMs(350);
  EXPECT_EQ(lobby, 1);
  expectPetScreenUsable();
}

TEST_F(BattleMenuTest, ABusyScreenOnlyBeeps) {
  build({.hunger = 4});
  // Walks pointers to the build's flags and raises them one at a time. Each is lowered again
  // before the next, so every pass shows that this flag alone keeps the menu shut.
  for (bool pet::PetScreenBuild::*flag : {&pet::PetScreenBuild::menuOpen, &pet::PetScreenBuild::isCleaning,
                                          &pet::PetScreenBuild::foodMenuOpen, &pet::PetScreenBuild::statsOpen,
                                          &pet::PetScreenBuild::isHealing, &pet::PetScreenBuild::isBusy,
                                          &pet::PetScreenBuild::isEgg}) {
    b().*flag = true;
    pressBattle();
    advanceMs(150);
    EXPECT_FALSE(findByName("battleMenu"));
    b().*flag = false;
  }
  // After all the refused presses the button still carries its opening handler.
  EXPECT_EQ(care::battleButtonHandler(), BattleButtonHandler::BattleButtonTouch);
}

}  // namespace
}  // namespace caretest
