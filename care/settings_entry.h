#pragma once
// The way from the stats panel's gear into the settings. The settings menu
// sets it when it is installed; while it is unset the gear only closes the
// panel and the pet screen comes back.
#include <functional>

namespace care {

inline std::function<void()> settingsEntry{};

}  // namespace care
