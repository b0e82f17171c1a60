#pragma once
// Slide-in banners: short notices near the top of the screen, over whatever
// screen is up. Each call returns at once; a banner runs its own course on
// its own timers and is never cancelled. Other players choose when these
// are called, so they do not pile up: a call whose text already waits or
// shows adds nothing, one invitation banner stands at a time and up to three
// of the other kinds, and at most four of a kind wait (the oldest goes).
//
//   createNotification3(text, extraMs)  notices, red outline, wrapped text
//   createNotification2(text)           invitations and their answers
//   createNotification(text)            private messages (not while noNotify)
//   createNotification4(text, count)    group chat: only count 1 builds one
//
// Banners wait in 2000-ms retries while gamesService.notificationOkay is
// false, and are turned by 90 degrees while BATTLING holds. A text too big
// for the banner shrinks one size a frame down to size 10, and is then cut
// with an ellipsis until it fits (a peer chooses the names shown here).
#include <cstddef>
#include <string>

namespace battle {

inline constexpr double kBannerRetryMs = 2000;
inline constexpr float kBannerTextSize = 36;
inline constexpr float kBannerSmallestTextSize = 10;
inline constexpr const char* kBannerName = "banner";
inline constexpr std::size_t kMaxWaitingBanners = 4;

void createNotification3(const std::string& text, double extraMs = 0);
void createNotification2(const std::string& text);
void createNotification(const std::string& text);
void createNotification4(const std::string& text, int count);

// Drops every banner and waiting call (a fresh games-service record).
void resetBanners();

}  // namespace battle
