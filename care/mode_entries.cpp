// The entries of the modes that are not built yet: each hands the pet screen
// straight back, as that mode's own way back does. A mode that is built puts
// its own entry in modeEntries() in place of its stand-in.
#include "care/mode_entries.h"

#include "battle/games_service.h"
#include "battle/growth.h"
#include "battle/match_opener.h"
#include "care/battle_menu.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"

namespace care {
namespace {

// The walk state that the battle button held when it opened the menu.
void releaseWalk(pet::PetScreenBuild& b) {
  b.walkingRight = false;
  b.walkHalted = false;
  b.walkSteps = b.savedWalkSteps.value_or(0);
}

}  // namespace

ModeEntries& modeEntries() {
  // The built modes (the world, the chart, the offline battle, the runner,
  // the lobby) put their own entries in at launch.
  static ModeEntries entries{{}, standin::startOnlineBattle, {}, {}, {}, {}};
  return entries;
}

namespace standin {

// The online battle holds the pet screen behind its connecting screen (busy,
// the care tick paused); its back button gives it back at once. Until it
// exists, the games service still opens the match (no handshake follows).
void startOnlineBattle(OnlineStart how) {
  battle::openMatch(how == OnlineStart::PlayerPicker ? battle::MatchMode::Picker
                    : how == OnlineStart::Invite      ? battle::MatchMode::Invite
                                                      : battle::MatchMode::Join);
  pet::PetScreenBuild& b = pet::build();
  b.isBusy = true;
  pet::pauseCareTick();
  // The back button:
  pet::resumeCareTick();
  b.isBusy = false;
  releaseWalk(b);
  battle::growth().fightInProgress = false;
  attachBattleButtonTouch();
}

}  // namespace standin
}  // namespace care
