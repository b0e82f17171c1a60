#include "care/care_state.h"

namespace care {

CareScreens& careScreens() {
  static CareScreens screens;
  return screens;
}

void openCareScreens(pet::PetScreenBuild& build) {
  careScreens() = CareScreens{};
  // The build's close has closed every panel by the time this runs; what is
  // left (the last meal's sprite, the handler's id) is let go with it.
  build.scope().onClose([] { careScreens() = CareScreens{}; });
}

const engine::Scope& reopenPanel(engine::Scope& scope, std::function<void()> onClose) {
  scope.close();
  scope = pet::screenScope().child();
  scope.onClose(std::move(onClose));
  return scope;
}

}  // namespace care
