#pragma once
// The pet screen's invitation toast, which every build installs as the games
// service's showInviteNotification. While the pet screen is free (no menu,
// food menu, stats panel or mode, and no egg) it slides a white card with
// "New Invitation" (or "New Invitation From <name>") in from the left over
// 1000 ms, keeps it 2000 ms and slides it back over 1000 ms; otherwise it
// asks again every 2000 ms. The toast and its retries belong to the build's
// scope: a teardown takes them away.
#include <optional>
#include <string>

namespace pet {

inline constexpr const char* kInviteToastName = "inviteToast";
inline constexpr double kToastSlideMs = 1000, kToastStayMs = 2000, kToastRetryMs = 2000;

// The toast, on the build in force (nothing while no pet screen stands).
void showInviteToast(const std::optional<std::string>& name);

// Installs the toast into the games service.
void installInviteToast();

}  // namespace pet
