#pragma once
// The modes that the battle-button menu opens, as one table so that each
// mode's own code can put its entry in, and the contract between a mode and
// the pet screen it is opened over.
//
// Every mode sits above care and puts its own entry in when the run starts
// (launchApp): the world (world::installWorldEntry), the chart
// (chart::installChartEntry), the offline battle
// (battle::installOfflineBattleEntry), the online battle
// (battle::installOnlineBattleEntry), the runner (runner::installDashEntry)
// and the lobby (lobby::installLobbyEntry).
//
// What a mode may assume when its entry is called (the menu has slid out or
// gone; onBattleButtonTouch checked the gates and the pet's hunger):
//   - isBusy, walkHalted hold; walkingRight is unset; canWalk is false;
//     savedWalkSteps holds the walk's step count and walkSteps is 80, so a
//     walk under way ends at the centre. The pet stands at x 320, "standing".
//   - The care tick runs: the menu does not pause it, and a tick that falls
//     due while isBusy holds defers itself in 4000-ms steps. A mode that must
//     stop it calls pet::pauseCareTick() and pet::resumeCareTick() at its end
//     (both do nothing while careTickTimer is unset).
//   - The battle button carries no listener, but for the entries that remove
//     their menu at once (BATTLE, Show Invites), which run with the menu's
//     close handler still on; BATTLE gets onBattleButtonTouch back when its
//     entry returns. A mode that wants the button calls
//     setBattleButtonHandler(its own) (battle_menu.h).
//   - enterWorld alone is called after teardownGameScreen: no pet screen
//     stands, and the mode builds a new one with pet::startGame() when it
//     hands back. Every other mode stands over the pet screen in force.
// How a mode owns what it starts: a mode over the pet screen opens its screen
// inside the pet screen's scope, engine::Screen::openIn(pet::screenScope()),
// so a teardown closes it too; leaving the mode is that screen's close. Its
// callbacks need no guard: a scope's callbacks never run once it is closed.
// What a mode's way back does, in this order:
//   1. close its screen; resumeCareTick() where it paused the tick;
//   2. isBusy := false; walkingRight := false, walkHalted := false,
//      walkSteps := savedWalkSteps (or 0); battle::growth().fightInProgress
//      := false;
//   3. resetPetToIdle() where it moved or posed the pet (it may start the
//      walk), after moving the layout back to saveHomePositions' places;
//   4. attachBattleButtonTouch() (a battle's end: detachBattleButtonTouch()
//      and attachBattleButtonTouch() again kBattleButtonReattachMs later,
//      through the pet screen's scope).
#include <functional>

namespace care {

// How the online battle starts: the games service's player picker
// ("Select Players"), the inviting side of a lobby invitation, whose room the
// lobby then makes with gamesService.createRoom (Invite), or joining the
// pending invitation ("Show Invites").
enum class OnlineStart { PlayerPicker, Invite, AwaitInvitation };

struct ModeEntries {
  std::function<void()> enterOfflineBattle;  // put in by the offline battle
  std::function<void(OnlineStart)> startOnlineBattle;
  // Called right after teardownGameScreen has removed the pet screen; empty
  // until the world puts its entry in.
  std::function<void()> enterWorld;
  std::function<void()> showDashLevelSelect;
  std::function<void()> openLobby;
  std::function<void()> showChart;  // put in by the chart
};

// The table of the run: empty until the modes put their entries in.
ModeEntries& modeEntries();

// The end of a battle puts onBattleButtonTouch back this long after taking it off.
inline constexpr double kBattleButtonReattachMs = 10;

}  // namespace care
