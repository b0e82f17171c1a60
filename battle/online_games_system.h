#pragma once
// The games service on the game's online server: the platform handle of
// gamesService, backed by the online client (services/online). It steps the
// client once a frame and turns what the client reports into the events of
// the wrapper's listeners; the picker, the inbox and the leaderboard are its
// own screens.
#include <memory>

#include "battle/games_service.h"
#include "services/online/client.h"

namespace battle {

// Makes the platform over a client with this configuration. Nothing is sent
// until the wrapper initialises and signs in.
std::shared_ptr<GamesServiceSystem> makeOnlineGamesService(services::online::ClientConfig config);

// The client behind a platform made above (tests look at it), else null.
services::online::Client* onlineClientOf(GamesServiceSystem& system);

}  // namespace battle
