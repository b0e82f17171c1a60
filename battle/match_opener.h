#pragma once
// Opens a games-service match without the online battle's connecting
// screen: signs in (connect() at once, then every 31 frames, five tries) and
// then opens the match (the player picker; or joining the pending
// invitation, joinPlayer once a frame for at most 21 frames). It stands in
// for the online battle's start, which builds its screen and handshake on
// the same steps; nothing here is shown but the games service's own screens.
#include "battle/games_service.h"

namespace battle {

inline constexpr int kSignInRetryFrames = 30;
inline constexpr int kSignInTries = 5;
inline constexpr int kJoinFrames = 21;

void openMatch(MatchMode mode);

}  // namespace battle
