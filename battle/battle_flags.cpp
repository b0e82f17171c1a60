/*
 * Holds the opponent's name in a function-local static, built on first use; the setter replaces
 * it, the getter returns a copy.
 */
#include "battle/battle_flags.h"

#include <utility>

namespace battle {

bool BATTLING = false;

namespace {
std::optional<std::string>& oppZindleName() {
  static std::optional<std::string> name;
  return name;
}
}  // namespace

void setOppZindleName(std::optional<std::string> name) { oppZindleName() = std::move(name); }
std::optional<std::string> getOppZindleName() { return oppZindleName(); }

}  // namespace battle
