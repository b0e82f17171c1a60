#include "bench/support/pet_screen_scene.h"

#include <stdlib.h>

#include <memory>
#include <string>

#include "battle/exp_award.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "care/cleaning.h"
#include "engine/platform/platform.h"
#include "pet/pet_actor.h"
#include "pet/pet_screen.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "services/notifications/recording_notifications.h"
#include "species/sheet_registry.h"

namespace bench {
namespace {
// A sweep takes 600 ms: a new one starts every 20 frames.
constexpr int kSweepEveryFrames = 20;
// The award's gain: a few hundred bar units, a level or two.
constexpr double kAwardGain = 600;
}  // namespace

PetScreenScene::TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "voxa-bench-pet-XXXXXX").string();
  if (char* made = ::mkdtemp(pattern.data())) path = made;
}

PetScreenScene::TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path.empty()) std::filesystem::remove_all(path, ignored);
}

PetScreenScene::PetScreenScene() {
  engine::platform::setDocumentsDirectory(documents_.path);
  services::notifications::setLocalNotifications(std::make_shared<services::notifications::RecordingNotifications>());
  save::loadStores(documents_.path);
  species::loadSheetModules();
  battle::setUpGamesService();
  save::setSaveArray(save::speciesKeys[1], "brastok");
  save::setSaveArray(save::levelKeys[1], 30);
  save::setSaveArray(save::hungerKeys[1], 6);
  save::setSaveArray(save::happinessKeys[1], 6);
  save::setSaveArray(save::poopKeys[1], 3);
  pet::startGame();
  pet::walkStep();
}

PetScreenScene::~PetScreenScene() {
  save::resetStores();
  services::notifications::setLocalNotifications(nullptr);
}

void PetScreenScene::keepWalking() {
  if (pet::build().walkSteps == 0) pet::walkStep();
}

void PetScreenScene::keepBusy() {
  keepWalking();
  if (busyFrames_++ % kSweepEveryFrames == 0) care::cleanPoops();
  if (!battle::growth().expAwardRunning) battle::awardExpWithGain(kAwardGain);
}

}  // namespace bench
