#include "battle/fight_finished.h"

#include <utility>

namespace battle {
namespace {
std::function<void()>& installedEnd() {
  static std::function<void()> end;
  return end;
}
}  // namespace

void installFightFinished(std::function<void()> end) { installedEnd() = std::move(end); }

void fightFinished() {
  // A copy: the end may install the next battle's end while it runs.
  auto end = installedEnd();
  if (end) end();
}

}  // namespace battle
