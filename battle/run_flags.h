#pragma once
// Run-wide values that the battles, the lobby and the slide-in banners
// share. They live for the whole run and start as below when the app loads.
namespace battle {

struct RunFlags {
  // A battle screen is up: banners built now are turned by 90 degrees.
  bool BATTLING = false;
  // A private conversation is open: private-message banners stay away.
  bool noNotify = false;
  // Group-chat messages from others since the group-chat banner last went.
  int moreThanOneGroupChat = 0;
};

RunFlags& runFlags();

}  // namespace battle
