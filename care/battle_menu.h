#pragma once
// The battle button and the menu of modes it opens.
//
// The battle button carries one listener at a time: onBattleButtonTouch
// while the pet screen is idle, the menu's (or the online submenu's) close
// handler while that menu is shown, and a mode's own handler or
// onBattleButtonTouch while a mode runs. Every way back ends with
// onBattleButtonTouch on the battle button again.
//
// onBattleButtonTouch refuses a starving, sick or hurt pet; otherwise it
// holds the pet (isBusy) and, a millisecond later, slides in the menu:
//   VOXAVOLUTION-CHART / EVOLUTION-CHART  the chart
//   VOXA-WORLD                            the world (the pet screen is removed)
//   VOXA-DASH                             the runner's level select
//   BATTLE                                the offline battle
//   ONLINE                                the online submenu:
//     VOXA-ONLINE     the lobby
//     Leader Board    submit the highest level, then show the board
//     Show Invites    wait for an invitation's peer; the games service's list
//     Select Players  the games service's player picker
// Once an entry is released its menu takes no more releases, neither on its
// entries nor on the battle button, until the entry has handed over.
#include <memory>
#include <string>

#include "care/care_state.h"
#include "engine/display/display.h"
#include "pet/pet_screen_state.h"

namespace care {

inline constexpr int kFeatureLevelIndex = 22;  // general entry: some slot reached featureLevel
inline constexpr float kMenuOffscreenDx = 2000;
inline constexpr double kMenuSlideInMs = 100, kMenuSlideOutMs = 300, kMenuCloseMs = 100;
inline constexpr float kMenuEntryWidth = 500, kMenuEntryHeight = 100, kMenuEntrySpacing = 110;
inline constexpr float kMenuCentreY = 520;
inline constexpr const char* kLeaderBoardError = "Leader Board Error";

// The chart entry's text and size by the platform's name at run time.
std::string chartEntryText(const std::string& platformName);
float chartEntrySize(const std::string& platformName);

// The highest level stored over all sixteen slots.
int highestLevel();

bool onBattleButtonTouch(const engine::TouchEvent& event);
void showBattleMenu();
void showOnlineMenu();
void showLeaderBoard();

// The battle button's listener on the build in force.
void attachBattleButtonTouch();   // onBattleButtonTouch, in place of what is on
void detachBattleButtonTouch();   // takes onBattleButtonTouch off (only it)
void setBattleButtonHandler(engine::TouchListener handler);  // a mode's own
BattleButtonHandler battleButtonHandler();

// The build's last step: onBattleButtonTouch on the battle button.
void attachBattleButton(pet::PetScreenBuild& build);

}  // namespace care
