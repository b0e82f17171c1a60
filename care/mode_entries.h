#pragma once
// The modes that the battle-button menu opens, as one table so that each
// mode's own code can put its entry in.
//
// Until a mode exists its entry here is a stand-in that hands the pet
// screen straight back, exactly as that mode's own end or back button
// does: the offline battle as its end (without a fight there is no hunger
// to take), the online battle as its connecting screen's back button, the
// world as its exit (white cover, a new pet screen), the runner as the
// close of its level select, the lobby as its close and the chart as its
// back button. Each mode's own issue replaces its stand-in.
#include <functional>

namespace care {

// How the online battle starts: the games service's player picker, the
// pending invitation, or waiting for the peer of an invitation.
enum class OnlineStart { PlayerPicker, Invite, AwaitInvitation };

struct ModeEntries {
  std::function<void()> enterOfflineBattle;
  std::function<void(OnlineStart)> startOnlineBattle;
  // Called right after teardownGameScreen has removed the pet screen.
  std::function<void()> enterWorld;
  std::function<void()> showDashLevelSelect;
  std::function<void()> openLobby;
  std::function<void()> showChart;
};

// The table of the run, holding the stand-ins until the modes replace them.
ModeEntries& modeEntries();

// The stand-ins themselves.
namespace standin {
void enterOfflineBattle();
void startOnlineBattle(OnlineStart how);
void enterWorld();
void showDashLevelSelect();
void openLobby();
void showChart();
}  // namespace standin

inline constexpr double kWorldCoverMs = 300;
inline constexpr const char* kWorldCoverName = "worldExitCover";
// The end of a battle puts onBattleButtonTouch back this long after taking it off.
inline constexpr double kBattleButtonReattachMs = 10;

}  // namespace care
