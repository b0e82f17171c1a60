#pragma once
// The taps of the real game that take a lobby user name, from the pet
// screen: the battle button (560, 1030), "ONLINE" (320, 740), "VOXA-ONLINE"
// (320, 356), "Erase Username" (537, 625) and its YES (220, 488), the name
// typed and returned, and the YES of the confirmation (220, 488) at 8000 ms.
#include <string>

namespace test {

inline std::string takeNameScript(const std::string& name, int startMs = 2000) {
  auto at = [startMs](int ms) { return "at " + std::to_string(startMs + ms - 2000) + " "; };
  return at(2000) + "tap 560 1030\n" + at(3000) + "tap 320 740\n" + at(4000) + "tap 320 356\n" + at(5000) +
         "tap 537 625\n" + at(5600) + "tap 220 488\n" + at(6500) + "text " + name + "\n" + at(7000) +
         "key return\n" + at(8000) + "tap 220 488\n";
}

}  // namespace test
