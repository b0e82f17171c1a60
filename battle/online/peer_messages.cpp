/*
 * Turns text from the peer into checked values, and writes the texts that this side sends. Both
 * readers go through parseObject, then check one member at a time and return the reason for the
 * first failure. The results are variants, so a caller must ask which kind it got before using a
 * value. decideHost lets both phones settle the roles without a further message.
 */
#include "battle/online/peer_messages.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace battle {
namespace {

using nlohmann::json;

// No payload of either kind comes near this; a longer one is not read.
constexpr std::size_t kMaxPayloadBytes = 4096;

// The size is checked first, so an overlong payload is never parsed. The final false turns
// exceptions off: broken text gives a discarded value instead.
std::optional<json> parseObject(std::string_view payload) {
  if (payload.size() > kMaxPayloadBytes) return std::nullopt;
  json value = json::parse(payload.begin(), payload.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// A JSON number that holds a whole value within 64 bits.
std::optional<std::int64_t> wholeNumber(const json& v) {
  // The parser stores non-negative integers as unsigned. This test must come first, because
  // is_number_integer is true for them too and a value above INT64_MAX would wrap.
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // 12.0 passes as 12 and 12.5 does not. Up to 9.0e15 a double holds every whole number exactly,
    // so the cast loses nothing.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

}  // namespace

// The range ensures ten figures; the loop then strips them from the right, so 1111111117 fails on
// its first step.
bool isTenDiceNumber(std::int64_t n) {
  if (n < 1'111'111'111 || n > 6'666'666'666) return false;
  for (int i = 0; i < 10; ++i, n /= 10) {
    const auto figure = n % 10;
    if (figure < 1 || figure > 6) return false;
  }
  return n == 0;
}

std::string encodePeerInfo(const PeerInfo& info) {
  return json{{"zindle", info.zindle},
              {"level", info.level},
              {"alias", info.alias},
              {"time", info.time},
              {"randomNumber", info.randomNumber}}
      .dump();
}

// Without a zindle member the payload is merely something else; with one, any failure makes it
// bad, and findPeerInfo then ends the match.
PeerInfoReading readPeerInfo(std::string_view payload, std::int64_t nowSeconds, std::span<const std::string> pool) {
  const auto object = parseObject(payload);
  if (!object || !object->contains("zindle")) return NotPeerInfo{};
  const json& o = *object;
  PeerInfo info;

  const json& zindle = o["zindle"];
  if (!zindle.is_string()) return BadPeerInfo{"zindle is not a string"};
  info.zindle = zindle.get<std::string>();
  if (std::find(pool.begin(), pool.end(), info.zindle) == pool.end())
    return BadPeerInfo{"zindle is not a species of the opponent pool"};

  // operator[] on a const json needs an existing key, so contains is asked first.
  const auto level = o.contains("level") ? wholeNumber(o["level"]) : std::nullopt;
  if (!level || *level < 1 || *level > kMaxPeerLevel) return BadPeerInfo{"level is not a whole number from 1 to 999"};
  info.level = static_cast<int>(*level);

  const auto number = o.contains("randomNumber") ? wholeNumber(o["randomNumber"]) : std::nullopt;
  if (!number || !isTenDiceNumber(*number)) return BadPeerInfo{"randomNumber is not ten figures from 1 to 6"};
  info.randomNumber = *number;

  const auto time = o.contains("time") ? wholeNumber(o["time"]) : std::nullopt;
  if (!time) return BadPeerInfo{"time is not a whole number of seconds"};
  // The margin is added to this clock, not taken from the peer's value, which may be near the
  // 64-bit limits.
  if (*time > nowSeconds + kMaxStartAheadSeconds) return BadPeerInfo{"time is more than 30 s ahead"};
  info.time = *time;

  if (!o.contains("alias") || !o["alias"].is_string()) return BadPeerInfo{"alias is not a string"};
  info.alias = o["alias"].get<std::string>();
  if (info.alias.size() > kMaxAliasBytes) return BadPeerInfo{"alias is longer than 64 bytes"};
  return info;
}

// Compares exactly, so 40.0 passes, 40.5 fails, and the later cast to int loses nothing.
bool isPowerValue(double v) {
  for (int p : {10, 20, 40, 60, 80, 100})
    if (v == p) return true;
  return false;
}

// One object may carry several members; one bad member rejects them all.
BattleMessageReading readBattleMessage(std::string_view payload) {
  const auto object = parseObject(payload);
  if (!object) return BadBattleMessage{"not a JSON object"};
  const json& o = *object;
  BattleMessage message;
  bool any = false;
  if (o.contains("power")) {
    const json& p = o["power"];
    if (!p.is_number() || !isPowerValue(p.get<double>())) return BadBattleMessage{"power is not 10, 20, 40, 60, 80 or 100"};
    message.power = static_cast<int>(p.get<double>());
    any = true;
  }
  if (o.contains("dodge")) {
    if (!o["dodge"].is_boolean()) return BadBattleMessage{"dodge is not a boolean"};
    message.dodge = o["dodge"].get<bool>();
    any = true;
  }
  // Only its presence counts; the value is not read.
  if (o.contains("voxaSuspend")) {
    message.suspend = true;
    any = true;
  }
  if (!any) return BadBattleMessage{"no power, dodge or voxaSuspend"};
  return message;
}

std::string powerMessage(int power) { return json{{"power", power}}.dump(); }
std::string dodgeMessage(bool dodged) { return json{{"dodge", dodged}}.dump(); }
std::string suspendMessage() { return json{{"voxaSuspend", kSuspendValue}}.dump(); }

// Swapping the arguments swaps Host and Guest, which keeps the two phones in agreement.
HostDecision decideHost(const HandshakeSide& own, const HandshakeSide& peer) {
  if (own.number != peer.number) return own.number > peer.number ? HostDecision::Host : HostDecision::Guest;
  if (own.time != peer.time) return own.time < peer.time ? HostDecision::Host : HostDecision::Guest;
  if (own.alias != peer.alias) return own.alias < peer.alias ? HostDecision::Host : HostDecision::Guest;
  return HostDecision::Undecided;
}

}  // namespace battle
