/*
 * Fights the turn battle against another phone by giving the battle an OnlineLink as its peer.
 * onlineBattle opens the screen, hangs the link and the won and lost handlers on the battle, then
 * sets it up. From there the link's frame listener reads the games service's received messages and
 * act() files what they carry: the foe's power goes straight into the battle, a dodge waits for
 * awaitFoeDodge to pick it up. What this phone has to tell leaves through sendToPeer. The battle
 * owns the link, so the link refers back to it weakly.
 */
#include "battle/online/online_battle.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "battle/fight/battle_end.h"
#include "battle/fight/battle_rules.h"
#include "battle/fight/battle_state.h"
#include "battle/fight/offline_battle.h"
#include "battle/fight/peer_link.h"
#include "battle/fight_finished.h"
#include "battle/games_service.h"
#include "battle/growth.h"
#include "battle/online/peer_messages.h"
#include "battle/online_games_system.h"
#include "engine/platform/platform.h"
#include "pet/pet_screen_state.h"

namespace battle {
namespace {

// Steps of the online client that a suspend gives its last message to leave.
constexpr int kFlushSteps = 3;
// The part of a frame that reading the peer's payloads may take.
constexpr std::chrono::milliseconds kPeerReadBudget{6};

void log(const std::string& what) { gamesService.addText("GAMES BATTLE: " + what); }

std::string side(bool ally) { return ally ? "ally" : "foe"; }

std::string multiplied(int power) {
  return std::to_string(power) + ", multiplied " + std::to_string(powerUpMultiplier(power));
}

// The other phone, as the battle sees it.
class OnlineLink final : public PeerLink, public std::enable_shared_from_this<OnlineLink> {
 public:
  // `seen` is the index of a message already dealt with; reading begins after it, so a value of 2
  // makes index 3 the first one read.
  OnlineLink(const std::shared_ptr<BattleState>& battle, bool isHost, std::size_t seen)
      : battle_(battle), isHost_(isHost), seenMessageCount_(seen) {}

  // The two phones have to give opposite answers here, otherwise each would let its own pet begin
  // and the two battles would drift apart.
  bool allyFirstOnEqualSpeeds() const override {
    log(std::string("first turn; on equal speeds the host goes first, host ") + (isHost_ ? "true" : "false"));
    return isHost_;
  }
  void turnStarts(bool allyAttacks) override { log("turn " + side(allyAttacks)); }
  // The caller gets the capped raw value back, 165 for a raw 200; hitDamage is applied here for
  // the log line alone. With the battle gone, whoGoes stands in for turnOf.
  int adjustRawDamage(int raw) override {
    const int capped = capOnlineDamage(raw);
    const auto battle = battle_.lock();
    const bool allyAttacks = battle ? turnOf(*battle) == "ally" : whoGoes == "ally";
    log("damage " + std::to_string(hitDamage(capped)) + " to " + side(!allyAttacks));
    return capped;
  }
  void powerShown(int power) override {
    if (powerSent_) return;
    powerSent_ = true;
    log("own power " + multiplied(power));
    sendToPeer(powerMessage(power));
  }
  // A hit is sent as well as a dodge, since the peer's shot waits for either answer.
  void petDodgeDecided(bool dodged) override { sendToPeer(dodgeMessage(dodged)); }
  void awaitFoeDodge(std::function<void(bool)> resolve) override;

  // Once the battle's screen stands: the reader of the peer's messages and
  // the suspend listener.
  void start(BattleState& b);
  // onSystemEvent comes off once a drain has emptied a health.
  void removeAppListener(BattleState& b) {
    // After this a suspend no longer tells the peer or exits the app.
    b.scope().removeListener(appListener_);
    appListener_ = 0;
  }

 private:
  void pollPeerMessages();
  void act(std::size_t index, const std::string& payload);
  void onSuspend();

  std::weak_ptr<BattleState> battle_;
  bool isHost_ = false;
  std::size_t seenMessageCount_ = 0;  // highest index of receivedMessages read
  // The last answer outlives its use: awaitFoeDodge clears the flag below but leaves this value,
  // which serves again when a later wait runs out of time.
  std::optional<bool> peerDodge_{};
  bool peerDodgeReceived_ = false;
  bool powerSent_ = false, powerReceived_ = false;
  int peerTrueDodges_ = 0;
  engine::ListenerId appListener_ = 0;
};

// Both listeners sit in the battle's scope and hold the link by shared_ptr, so a shared_ptr must
// already own the link when this runs.
void OnlineLink::start(BattleState& b) {
  auto self = shared_from_this();
  b.scope().onEnterFrame([self](const engine::FrameEvent&) { self->pollPeerMessages(); });
  appListener_ = b.scope().onSystem([self](const engine::SystemEvent& e) {
    if (e.type == engine::SystemEventType::ApplicationSuspend) self->onSuspend();
    return false;
  });
}

// Reads the indexes above seenMessageCount_ up to the newest: seen 3 with six entries reads 4 and
// 5. An empty list and a list of one entry both give a highest index of 0, so index 0 is never
// read here.
void OnlineLink::pollPeerMessages() {
  const auto& received = gamesService.receivedMessages;
  const std::size_t highest = received.empty() ? 0 : received.size() - 1;
  if (highest < seenMessageCount_) seenMessageCount_ = highest;  // the match was closed
  // In order, each once; a flood is read over several frames, a frame's
  // share at a time.
  const auto started = std::chrono::steady_clock::now();
  while (seenMessageCount_ < highest) {
    if (std::chrono::steady_clock::now() - started > kPeerReadBudget) return;
    ++seenMessageCount_;
    // A payload's action may close the match and empty the list.
    if (seenMessageCount_ >= gamesService.receivedMessages.size()) break;
    // A copy, because the entry is released before act() reads the text.
    const std::string payload = gamesService.receivedMessages[seenMessageCount_];
    gamesService.releasePayload(seenMessageCount_);
    log("received payload " + std::to_string(seenMessageCount_) + " of " + std::to_string(highest) + ": " + payload);
    act(seenMessageCount_, payload);
  }
}

// One payload may carry a power, a dodge and a suspend together; they are handled in that order.
// An unreadable payload is logged and dropped, and the battle goes on.
void OnlineLink::act(std::size_t, const std::string& payload) {
  const BattleMessageReading reading = readBattleMessage(payload);
  if (const auto* bad = std::get_if<BadBattleMessage>(&reading)) {
    log("payload not read: " + bad->why);
    return;
  }
  const BattleMessage& m = std::get<BattleMessage>(reading);
  auto battle = battle_.lock();
  if (m.power) {
    // The first power stands for the whole battle; a later one would change the foe's strength on
    // this phone midway.
    if (powerReceived_ || !battle) {
      log("a second power is ignored");
    } else {
      powerReceived_ = true;
      battle->foe.powerValue = *m.power;
      log("peer power " + multiplied(*m.power));
    }
  }
  if (m.dodge) {
    bool dodged = *m.dodge;
    // Claimed dodges raise the count, hits leave it alone: five are accepted and the sixth becomes
    // a hit.
    if (dodged && ++peerTrueDodges_ > kPeerDodgeSquares) {
      log("the peer has no dodge left: taken as a hit");
      dodged = false;
    }
    peerDodge_ = dodged;
    peerDodgeReceived_ = true;
  }
  if (m.suspend) {
    log("the peer has left the battle");
    gamesService.gameOver();
  }
}

// The answer is picked up by a frame listener, even when it came before this call, and `resolve`
// is called from there once; if the battle is gone it is not called at all. The listener's id is
// shared because it is known only after the listener has been made.
void OnlineLink::awaitFoeDodge(std::function<void(bool)> resolve) {
  auto battle = battle_.lock();
  if (!battle) return;
  log("waiting for the peer's dodge");
  auto self = shared_from_this();
  auto frames = std::make_shared<int>(0);
  auto id = std::make_shared<engine::ListenerId>(0);
  *id = battle->scope().onEnterFrame([self, battle, frames, id, resolve](const engine::FrameEvent&) {
    // Frames 1 to 80 may pass without an answer; the 81st is out of time.
    const bool outOfTime = ++*frames > kAnswerWaitFrames;
    if (!self->peerDodgeReceived_ && !outOfTime) return;
    // Listener and flag are cleared before resolve(), so whatever it sets going starts without
    // this wait's listener or its answer.
    battle->scope().removeListener(*id);
    self->peerDodgeReceived_ = false;
    const bool dodged = self->peerDodge_.value_or(false);
    log(std::string("the foe ") + (dodged ? "dodged" : "was hit") + " after " + std::to_string(*frames) + " frames");
    if (outOfTime) {
      log("no answer from the peer: the peer is taken as gone");
      gamesService.gameOver();
    }
    resolve(dodged);
  });
}

void OnlineLink::onSuspend() {
  // Taken off first, so that another suspend event does not run this a second time.
  if (auto battle = battle_.lock()) removeAppListener(*battle);
  log("suspended mid-battle: telling the peer and leaving");
  sendToPeer(suspendMessage());
  // The message only leaves on a later step of the client, and a suspended
  // app steps no more frames.
  if (gamesService.system)
    if (auto* client = onlineClientOf(*gamesService.system))
      for (int i = 0; i < kFlushSteps; ++i) client->step();
  engine::platform::requestExit();
}

}  // namespace

// 170 stays 170, but 171 and everything above become 165, so the biggest raw hits end up below the
// ceiling.
int capOnlineDamage(int raw) { return raw > kOnlineDamageCeiling ? kOnlineDamageCapped : raw; }

void sendToPeer(const std::string& payload) {
  if (!gamesService.system || !gamesService.system->isSignedIn()) return;
  log("sending " + payload);
  gamesService.send(payload);
}

void rotateForOnlineBattle(const std::string& opponentSpecies, int opponentLevel, bool isHost,
                           std::size_t firstMessageIndex) {
  // Captured by value, as the callback runs when the caller's strings may be gone.
  stageBattleLayout([opponentSpecies, opponentLevel, isHost, firstMessageIndex] {
    onlineBattle(opponentSpecies, opponentLevel, isHost, firstMessageIndex);
  });
}

void onlineBattle(const std::string& opponentSpecies, int opponentLevel, bool isHost, std::size_t firstMessageIndex) {
  auto battle = openBattleScreen();
  BattleState& b = *battle;
  log("the online battle starts against " + opponentSpecies + " level " + std::to_string(opponentLevel));
  gamesService.notificationOkay = false;
  pet::build().isBusy = true;
  growth().fightInProgress = true;
  // Weak, so that the installed handler does not keep a finished battle alive.
  installFightFinished([weak = std::weak_ptr<BattleState>(battle)] {
    if (auto running = weak.lock()) offlineFightFinished(running, false);
  });

  auto link = std::make_shared<OnlineLink>(battle, isHost, firstMessageIndex);
  b.peer = link;
  // The suspend listener goes before the end sequence starts: leaving the app during that sequence
  // must not count as leaving the battle.
  b.onWon = [link](const std::shared_ptr<BattleState>& bt) {
    link->removeAppListener(*bt);
    log("won");
    winSequence(bt);
  };
  b.onLost = [link](const std::shared_ptr<BattleState>& bt) {
    link->removeAppListener(*bt);
    log("lost");
    lossSequence(bt);
  };
  link->start(b);
  // Comes last, so that the peer link and both end handlers are in place before the battle is set
  // up.
  setUpBattle(battle, opponentSpecies, opponentLevel);
}

}  // namespace battle
