// libFuzzer target for what a battling peer sends: each input is read both
// as a handshake PeerInfo and as a BattleMessage. Whatever is accepted must
// hold the checked values, and a PeerInfo must read back from its own text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "battle/online/peer_messages.h"

namespace {

constexpr std::int64_t kNow = 1'700'000'000;
const std::vector<std::string> kPool = {"embrik", "bublet", "cornip", "zenithor"};

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto info = battle::readPeerInfo(text, kNow, kPool);
  if (const auto* p = std::get_if<battle::PeerInfo>(&info)) {
    check(p->level >= 1 && p->level <= battle::kMaxPeerLevel);
    check(battle::isTenDiceNumber(p->randomNumber));
    check(p->time <= kNow + battle::kMaxStartAheadSeconds);
    check(p->alias.size() <= battle::kMaxAliasBytes);
    const auto again = battle::readPeerInfo(battle::encodePeerInfo(*p), kNow, kPool);
    const auto* q = std::get_if<battle::PeerInfo>(&again);
    check(q && q->zindle == p->zindle && q->level == p->level && q->alias == p->alias && q->time == p->time &&
          q->randomNumber == p->randomNumber);
  }
  const auto message = battle::readBattleMessage(text);
  if (const auto* m = std::get_if<battle::BattleMessage>(&message)) {
    check(m->power || m->dodge || m->suspend);
    if (m->power) check(battle::isPowerValue(*m->power));
  }
  return 0;
}
