/*
 * Runs a small per-frame state machine that waits for sign-in, then opens the match or first waits
 * for an invitation to be joined.
 */
#include "battle/match_opener.h"

#include <memory>

#include "engine/scene/scope.h"

namespace battle {
namespace {

// step names the member function that the next frame runs.
struct Opening {
  MatchMode mode;
  engine::Scope scope = engine::Scope::open();
  bool connected = false;
  int frames = 0, tries = 1;

  // Ends the watch by closing the scope through a local handle.
  void finish() {
    engine::Scope keep = scope;
    keep.close();
  }
  void signInWatch() {
    if (connected) {
      gamesService.addText("GAMES CONNECT: connected, opening the match");
      if (mode == MatchMode::Join) {
        frames = 0;
        step = &Opening::joinWatch;
        return;
      }
      gamesService.initMultiConncetion(mode);
      finish();
      return;
    }
    // tries starts at 1 for the connect() in openMatch, so four retries follow, on frames 31, 62,
    // 93 and 124; frame 155 gives up.
    if (++frames <= kSignInRetryFrames) return;
    frames = 0;
    if (++tries > kSignInTries) {
      gamesService.addText("GAMES CONNECT: error: could not connect");
      finish();
      return;
    }
    gamesService.addText("GAMES CONNECT: error: not signed in yet, trying again");
    connected = gamesService.connect();
  }
  void joinWatch() {
    gamesService.joinPlayer();
    if (gamesService.peerJoined) {
      gamesService.addText("GAMES JOINPLAYER: invitation accepted");
      gamesService.initMultiConncetion(mode);
      finish();
      return;
    }
    if (++frames > kJoinFrames) {
      gamesService.addText("GAMES JOINPLAYER: no invitations");
      finish();
    }
  }
  void (Opening::*step)() = &Opening::signInWatch;
};

}  // namespace

// The listener owns the Opening and the Opening owns the listener's scope, so it stays alive until
// finish closes that scope.
void openMatch(MatchMode mode) {
  auto opening = std::make_shared<Opening>();
  opening->mode = mode;
  opening->connected = gamesService.connect();
  opening->scope.onEnterFrame([opening](const engine::FrameEvent&) {
    auto keep = opening;  // the close at the end lets the listener go
    (keep.get()->*keep->step)();
  });
}

}  // namespace battle
