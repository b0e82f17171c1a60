/*
 * Takes the player from the connecting panel to the online battle. An Attempt is a chain of frame
 * watches in which one step stops its own watch and starts the next: sign-in, joining an
 * invitation where asked, opening the match, the peer's first payload, the random number, the peer
 * info and the agreed start time. The steps share the games service's message list, and the last
 * one hands over to rotateForOnlineBattle. A failed step leaves the panel up until the player goes
 * back. One attempt is current at a time; back() also restores the pet screen, while close()
 * merely ends the attempt.
 */
#include "battle/online/online_start.h"

#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "app/sound_setting.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "battle/online/online_battle.h"
#include "battle/online/peer_messages.h"
#include "battle/random_number.h"
#include "care/battle_menu.h"
#include "engine/display/display.h"
#include "engine/platform/platform.h"
#include "engine/scene/screen.h"
#include "engine/widgets/widgets.h"
#include "pet/pet_screen_state.h"
#include "save/save.h"
#include "species/catalogue.h"

namespace battle {
namespace {

// The part of a frame that reading the peer's payloads may take.
constexpr std::chrono::milliseconds kPeerInfoReadBudget{6};

void log(const std::string& what) { gamesService.addText("GAMES ONLINE: " + what); }

const char* modeText(care::OnlineStart mode) {
  switch (mode) {
    case care::OnlineStart::PlayerPicker: return "player picker";
    case care::OnlineStart::Invite: return "invite";
    case care::OnlineStart::AwaitInvitation: return "show invites";
  }
  return "";
}

MatchMode matchModeOf(care::OnlineStart mode) {
  switch (mode) {
    case care::OnlineStart::PlayerPicker: return MatchMode::Picker;
    case care::OnlineStart::Invite: return MatchMode::Invite;
    case care::OnlineStart::AwaitInvitation: return MatchMode::Join;
  }
  return MatchMode::Join;
}

// The names that the game's texts give three species.
std::string shownSpecies(const std::string& key) {
  // For the log alone: the battle gets the species key unchanged.
  if (key == "cornip") return "cronip";
  if (key == "pincerok") return "pincerek";
  if (key == "zenithor") return "zenithar";
  return key;
}

// Gives 0 for an empty list as well as for a list of one entry, so a loop up to this index must
// check the size too.
std::size_t highestIndex() {
  return gamesService.receivedMessages.empty() ? 0 : gamesService.receivedMessages.size() - 1;
}

// The watches live in the screen's scope and hold the attempt by shared_ptr, so an Attempt has to
// be made with make_shared before open() is called.
struct Attempt : std::enable_shared_from_this<Attempt> {
  care::OnlineStart mode{};
  engine::Screen screen{};
  std::shared_ptr<engine::widget::ScrollView> connectingPanel{};
  std::shared_ptr<engine::Text> connectingText{};
  std::shared_ptr<engine::Image> connectBackButton{};
  std::uint64_t shownRevision = 0;
  // Forces the first layout, whatever the log's revision is by then.
  bool logShown = false;

  bool connected = false;
  int signInFrames = 0, signInRetries = 0;
  int joinFrames = 0;
  bool matchOpen = false;
  // The highest message index when the match was opened; an index above it means that the peer has
  // sent something.
  std::size_t messagesAtOpen = 0;
  int peerInfoFrames = 0, peerInfoPasses = 0;
  std::size_t peerInfoRead = 0;  // entries before this one were read
  // Set when a pass ran out of its time share, so that the next frame reads on without the pause
  // between passes.
  bool peerInfoCatchingUp = false;
  // True from the request for a random number until its reply or failure; back() cancels the fetch
  // only then.
  bool fetching = false;
  // This side's draw: sent in the peer info and compared again in startTheGame, so both phones
  // judge by the same value.
  std::int64_t ownNumber = 0;

  engine::ListenerId logView = 0, signInWatch = 0, joinWatch = 0, roomWatch = 0, matchErrorWatch = 0,
                     sendPeerInfo = 0, numberWait = 0, peerInfoWatch = 0, startWait = 0, endWatch = 0, backTouch = 0;

  engine::Scope& scope() { return screen.scope(); }
  // back() also calls this for watches that were never started, whose id is still 0.
  void stop(engine::ListenerId& id) {
    scope().removeListener(id);
    id = 0;
  }
  template <typename Step>
  engine::ListenerId each(Step step) {
    // The captured shared_ptr keeps the attempt alive for its listeners even after
    // currentAttempt() has let go of it.
    return scope().onEnterFrame([self = shared_from_this(), step](const engine::FrameEvent&) { step(*self); });
  }

  void open();
  void showLog();
  void signIn();
  void join();
  void initMultiOnline();
  void waitForPeersFirstPayload();
  void waitForNumber();
  void findPeerInfo();
  void startTheGame(const PeerInfo& peer, std::size_t index);
  void back();
  void close();
};

std::shared_ptr<Attempt>& currentAttempt() {
  static std::shared_ptr<Attempt> attempt;
  return attempt;
}

void Attempt::open() {
  // 1: the pet is held and the care tick waits.
  pet::build().isBusy = true;
  pet::pauseCareTick();
  screen.openIn(pet::screenScope());
  screen.group()->name = "onlineStart";
  // The battle button takes releases and does nothing while the attempt runs.
  care::setBattleButtonHandler([](const engine::TouchEvent&) { return true; });

  // 2-3: the panel and its text.
  const float w = engine::display::contentWidth(), h = engine::display::contentHeight();
  connectingPanel = engine::widget::newScrollView({.parent = screen.group(),
                                                   .left = w / 2 - kConnectingPanelWidth / 2,
                                                   .top = h / 2 - kConnectingPanelHeight / 2,
                                                   .width = kConnectingPanelWidth,
                                                   .height = kConnectingPanelHeight,
                                                   .backgroundColor = engine::Color{0, 0, 0, 0.6f},
                                                   .horizontalScrollDisabled = true,
                                                   .hideScrollBar = true});
  connectingPanel->name = "connectingPanel";
  connectingText = engine::display::newText({.text = kConnectingText,
                                             .x = 5,
                                             .y = 0,
                                             .width = 550,
                                             .font = pet::gameFont,
                                             .fontSize = 16});
  connectingText->anchorX = 0;
  connectingText->anchorY = 0;
  connectingText->name = "connectingText";
  connectingPanel->insert(connectingText);

  // 4-5: a fresh log, shown as it grows.
  gamesService.clearLog();
  // An error left from an earlier match would otherwise trip matchErrorWatch on its first frame.
  gamesService.error = false;
  logView = each([](Attempt& a) { a.showLog(); });

  // 6: sign-in.
  log(std::string("starting, mode ") + modeText(mode));
  // The result may be false here; signIn() looks at it on the following frames and connects again.
  connected = gamesService.connect();
  signInWatch = each([](Attempt& a) { a.signIn(); });

  // 7: the back button.
  connectBackButton = engine::display::newImageRect(screen.group(), kBackButtonImage, 503, 267);
  connectBackButton->name = "connectBackButton";
  connectBackButton->x = w / 2;
  connectBackButton->y = h / 2 + 300;
  connectBackButton->xScale = connectBackButton->yScale = 0.3f;
  backTouch = scope().onTouch(connectBackButton, [self = shared_from_this()](const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Ended) {
      app::playBeep();
      self->back();
    }
    return true;
  });
}

void Attempt::showLog() {
  // Laid out again only when lines came, and only the newest that the
  // panel can show: a flood of lines costs one layout a frame at most.
  if (!logShown || shownRevision != gamesService.logRevision()) {
    logShown = true;
    shownRevision = gamesService.logRevision();
    connectingText->setText(std::string(kConnectingText) + gamesService.newestLogLines(kConnectingLogLines));
    // The newest lines stand at the bottom; older ones are pushed up and out.
    connectingText->y = kConnectingPanelHeight - 5 - connectingText->contentHeight();
  }
  screen.group()->toFront();
}

void Attempt::signIn() {
  if (connected) {
    stop(signInWatch);
    log(std::string("the games service is connected, mode ") + modeText(mode));
    if (mode == care::OnlineStart::AwaitInvitation) {
      log("listening for invitations");
      joinWatch = each([](Attempt& a) { a.join(); });
    } else {
      initMultiOnline();
    }
    return;
  }
  // The wait lasts kSignInWatchFrames frames, and the frame after them tries again or gives up.
  if (++signInFrames <= kSignInWatchFrames) return;
  signInFrames = 0;
  // The connect() in open() is the first try, so with a limit of 5 there would be four more here
  // before the error is logged.
  if (++signInRetries < kSignInConnects) {
    log("sign-in error, trying again (" + std::to_string(signInRetries) + ")");
    connected = gamesService.connect();
    return;
  }
  log("connection error: could not sign in");
  stop(signInWatch);
}

// peerJoined is looked at after the call and before the frame count, so a join on the last
// permitted frame still counts.
void Attempt::join() {
  gamesService.joinPlayer();
  if (gamesService.peerJoined) {
    stop(joinWatch);
    log("invitation accepted");
    initMultiOnline();
    return;
  }
  if (++joinFrames >= kJoinWatchFrames) {
    stop(joinWatch);
    log("no invitations");
  }
}

void Attempt::initMultiOnline() {
  // From now on back() has a match to end.
  matchOpen = true;
  gamesService.initMultiConncetion(matchModeOf(mode));
  // Does nothing but log, once the room has an id; the handshake does not wait for it.
  roomWatch = each([](Attempt& a) {
    if (gamesService.userRoomId.empty()) return;
    a.stop(a.roomWatch);
    log(a.mode == care::OnlineStart::PlayerPicker ? "waiting for an automatched player"
                                                  : "waiting for the chosen player");
  });
  // Ends the match on an error but leaves the attempt open, so the player can read the log and go
  // back. It watches until the peer's first payload arrives.
  matchErrorWatch = each([](Attempt& a) {
    if (!gamesService.error) return;
    a.stop(a.matchErrorWatch);
    a.stop(a.signInWatch);
    a.stop(a.sendPeerInfo);
    log("multiplayer connection error");
    log("disconnecting");
    gamesService.gameOver();
  });
  // Taken after the match is opened, as the mark to rise above: if it is 0, the entry at index 1
  // sets the handshake going.
  messagesAtOpen = highestIndex();
  sendPeerInfo = each([](Attempt& a) { a.waitForPeersFirstPayload(); });
}

// The peer's first payload shows that the connection carries messages, and it is what makes this
// side draw its number and send its own info. The payload itself is not read here; findPeerInfo
// goes through the list from index 0.
void Attempt::waitForPeersFirstPayload() {
  if (highestIndex() <= messagesAtOpen) return;
  stop(matchErrorWatch);
  stop(sendPeerInfo);
  stop(roomWatch);
  log("message received, ready to send the peer info");
  // This attempt waits for the reply to its own request.
  randomNumber.cancelFetches();
  // An old number or error would be taken for the reply on the next frame, so both are cleared
  // before the new request.
  randomNumber.number = std::monostate{};
  randomNumber.isError = false;
  fetching = true;
  randomNumber.getRandomNumber();
  numberWait = each([](Attempt& a) { a.waitForNumber(); });
}

void Attempt::waitForNumber() {
  log("getting the random number");
  // A failure ends the chain here: no peer info is sent and no further watch is started.
  if (randomNumber.failed()) {
    stop(numberWait);
    fetching = false;
    log("could not get a random number, try again later");
    return;
  }
  if (!randomNumber.hasNumber()) return;
  stop(numberWait);
  fetching = false;
  // std::get throws when the variant holds another type, hence the hasNumber() check before it.
  const std::int64_t number = std::get<std::int64_t>(randomNumber.number);
  ownNumber = number;
  log("random number " + std::to_string(number));
  // Kept in the games service because the same value is sent to the peer and later decides the
  // host and the start; reading the clock again could give the two phones different times.
  gamesService.startTime = engine::platform::wallSeconds() + kStartAheadSeconds;
  gamesService.send(encodePeerInfo({.zindle = save::currentSpecies(),
                                    .level = currentLevel(),
                                    .alias = gamesService.accountName,
                                    .time = *gamesService.startTime,
                                    .randomNumber = number}));
  peerInfoWatch = each([](Attempt& a) { a.findPeerInfo(); });
}

void Attempt::findPeerInfo() {
  if (!peerInfoCatchingUp) {
    // A new pass starts on the frame after kPeerInfoPassFrames quiet ones. Frames that catch up
    // skip this block and do not count as passes.
    if (++peerInfoFrames <= kPeerInfoPassFrames) return;
    peerInfoFrames = 0;
    ++peerInfoPasses;
    log("looking for the peer info, pass " + std::to_string(peerInfoPasses));
  }
  const auto& pool = species::catalogue().opponentPool;
  const std::int64_t now = engine::platform::wallSeconds();
  // Each entry is read once: a pass reads what came since the last one,
  // and a pass with more to read than a frame's share goes on next frame.
  if (peerInfoRead > gamesService.receivedMessages.size()) peerInfoRead = 0;  // the match was closed
  const auto started = std::chrono::steady_clock::now();
  peerInfoCatchingUp = false;
  // The size check matters for an empty list, where highestIndex() is 0 and i = 0 would pass the
  // first test. It also holds when the list shrinks during the loop.
  for (std::size_t i = peerInfoRead; i <= highestIndex() && i < gamesService.receivedMessages.size(); ++i) {
    if (std::chrono::steady_clock::now() - started > kPeerInfoReadBudget) {
      peerInfoCatchingUp = true;
      return;
    }
    peerInfoRead = i + 1;
    const std::string text = gamesService.receivedMessages[i];
    log("entry " + std::to_string(i) + ": " + text);
    const PeerInfoReading reading = readPeerInfo(text, now, pool);
    if (std::holds_alternative<NotPeerInfo>(reading)) {
      log("not a peer info");
      gamesService.releasePayload(i);
      continue;
    }
    // A peer info ends the search whether it is good or bad; entries of other kinds are passed
    // over.
    stop(peerInfoWatch);
    stop(matchErrorWatch);
    stop(sendPeerInfo);
    if (const auto* bad = std::get_if<BadPeerInfo>(&reading)) {
      log("the peer info is not good: " + bad->why);
      gamesService.gameOver();
      return;
    }
    log("found the peer info");
    // The index goes along so that the battle reads on from the entry after this one.
    startTheGame(std::get<PeerInfo>(reading), i);
    return;
  }
  // Reached when a pass has read all there was without finding one, so the last permitted pass
  // still gets its full look at the list.
  if (peerInfoPasses >= kPeerInfoPasses) {
    log("no peer info from the peer");
    stop(peerInfoWatch);
    stop(logView);
  }
}

void Attempt::startTheGame(const PeerInfo& peer, std::size_t index) {
  // Both phones weigh the same two sets of number, time and alias, each with its own set first, so
  // they need to reach opposite results without another message.
  const HostDecision decision = decideHost({ownNumber, gamesService.startTime.value_or(0), gamesService.accountName},
                                           {peer.randomNumber, peer.time, peer.alias});
  if (decision == HostDecision::Undecided) {
    log("both sides drew the same number, time and alias: nobody hosts");
    gamesService.gameOver();
    return;
  }
  // 1: from here on the attempt can no longer be left.
  stop(backTouch);
  engine::display::removeAndReset(connectBackButton);
  // 2-3.
  log("battling");
  log("peer alias " + peer.alias);
  log("peer species " + shownSpecies(peer.zindle));
  log("peer level " + std::to_string(peer.level));
  log("own number " + std::to_string(ownNumber));
  log("peer number " + std::to_string(peer.randomNumber));
  const bool isHost = decision == HostDecision::Host;
  // Both phones take the host's time: if the host sent 1000 and the other side 1003, both wait for
  // 1000, each by its own clock.
  const std::int64_t startAt = isHost ? gamesService.startTime.value_or(peer.time) : peer.time;
  log(std::string("host ") + (isHost ? "true" : "false"));
  // 4.
  randomNumber.number = std::monostate{};
  // 5-7.
  log("start time " + std::to_string(startAt));
  // `peer` is captured by value, since the reference points into a reading that is gone when
  // findPeerInfo returns.
  startWait = each([startAt, isHost, peer, index](Attempt& a) {
    log("start time " + std::to_string(startAt));
    if (engine::platform::wallSeconds() < startAt) return;
    a.stop(a.startWait);
    log("turning the screen for battle");
    a.scope().after(kTurnScreenMs, [self = a.shared_from_this(), isHost, peer, index] {
      Attempt& at = *self;
      // showLog() writes to connectingText on every frame, so its watch has to stop before the
      // text is removed.
      at.stop(at.logView);
      engine::display::removeAndReset(at.connectingText);
      engine::display::removeAndReset(at.connectingPanel);
      rotateForOnlineBattle(peer.zindle, peer.level, isHost, index);
      // The cleared fightInProgress flag is the sign that the battle is over; the match stays open
      // until then, because the battle's messages need it.
      at.endWatch = at.each([](Attempt& att) {
        if (growth().fightInProgress) return;
        att.stop(att.endWatch);
        log("the battle is over, game over");
        gamesService.gameOver();
        att.close();
      });
    });
  });
}

// The watches stop before the match is ended, so that none of them acts on the state that
// gameOver() leaves behind. Closing the screen comes next, and the pet screen gets its state back
// last.
void Attempt::back() {
  stop(signInWatch);
  stop(joinWatch);
  stop(roomWatch);
  stop(matchErrorWatch);
  stop(sendPeerInfo);
  stop(numberWait);
  stop(peerInfoWatch);
  stop(logView);
  if (fetching) randomNumber.cancelFetches();
  if (matchOpen) {
    log("back button, game over");
    gamesService.gameOver();
  }
  close();
  pet::resumeCareTick();
  pet::PetScreenBuild& b = pet::build();
  b.isBusy = false;
  b.walkingRight = false;
  b.walkHalted = false;
  // Puts back the step count saved for the walk, or 0 when none was saved.
  b.walkSteps = b.savedWalkSteps.value_or(0);
  growth().fightInProgress = false;
  // Replaces the handler from open() that swallowed the battle button's touches.
  care::attachBattleButtonTouch();
}

void Attempt::close() {
  screen.close();
  // An attempt that is no longer the current one must not clear its successor. The reset may drop
  // the last reference, which is why startOnlineBattle and abandonOnlineAttempt hold a shared_ptr
  // of their own during the call.
  if (currentAttempt().get() == this) currentAttempt().reset();
}

}  // namespace

void startOnlineBattle(care::OnlineStart mode) {
  // close() and not back(): back() would resume the care tick and free the pet just before open()
  // holds them again.
  if (auto old = currentAttempt()) old->close();
  auto attempt = std::make_shared<Attempt>();
  attempt->mode = mode;
  currentAttempt() = attempt;
  attempt->open();
}

void installOnlineBattleEntry() { care::modeEntries().startOnlineBattle = startOnlineBattle; }

// An attempt whose screen is closed counts as not running, even while currentAttempt() still holds
// it.
bool onlineAttemptRunning() { return currentAttempt() && currentAttempt()->screen.isOpen(); }

void abandonOnlineAttempt() {
  // Takes the back button's way out, so the match, a pending fetch, the care tick and the battle
  // button are all dealt with; without an attempt nothing happens.
  if (auto attempt = currentAttempt()) attempt->back();
}

}  // namespace battle
