#pragma once
// The two kinds of payload that two battling phones exchange, read and
// checked before anything uses them (a peer may send anything):
//
//   PeerInfo       {"zindle": "...", "level": 12, "alias": "...", "time": 1700000005,
//                   "randomNumber": 3141526535}   once per handshake
//   BattleMessage  {"power": 40} | {"dodge": true} | {"voxaSuspend": "gone"}
//
// A payload is taken as a PeerInfo when it is a JSON object with a "zindle"
// member; every other payload of the handshake ("Message Test" among them)
// is not one. The writers give the same texts that the readers take.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace battle {

inline constexpr int kMaxPeerLevel = 999;
inline constexpr std::size_t kMaxAliasBytes = 64;
// How far ahead of this clock a peer may propose the start.
inline constexpr std::int64_t kMaxStartAheadSeconds = 30;
inline constexpr const char* kSuspendValue = "gone";

struct PeerInfo {
  std::string zindle;
  int level = 1;
  std::string alias;
  std::int64_t time = 0;
  std::int64_t randomNumber = 0;
};

// The JSON text of a PeerInfo.
std::string encodePeerInfo(const PeerInfo& info);

// What a handshake payload is: not a PeerInfo at all, a PeerInfo that fails
// its checks (why), or a good one.
struct NotPeerInfo {};
struct BadPeerInfo {
  std::string why;
};
using PeerInfoReading = std::variant<NotPeerInfo, BadPeerInfo, PeerInfo>;

// Checks: zindle one of `pool`; level a whole number 1..999; randomNumber ten
// figures 1 to 6; time a whole number of seconds no later than now + 30 s (a
// time already past is fine); alias a string of at most 64 bytes.
PeerInfoReading readPeerInfo(std::string_view payload, std::int64_t nowSeconds,
                             std::span<const std::string> pool);

// True for a whole number of exactly ten figures, each 1 to 6.
bool isTenDiceNumber(std::int64_t n);

// --- battle messages ---

// The power values a shake phase can give.
bool isPowerValue(double v);

struct BattleMessage {
  std::optional<int> power;
  std::optional<bool> dodge;
  bool suspend = false;
};

struct BadBattleMessage {
  std::string why;
};
using BattleMessageReading = std::variant<BadBattleMessage, BattleMessage>;

// A JSON object whose members are checked one by one: "power" one of 10, 20,
// 40, 60, 80, 100; "dodge" a boolean; "voxaSuspend" present. Other members
// are ignored; an object with none of the three, or any member that fails
// its check, is bad.
BattleMessageReading readBattleMessage(std::string_view payload);

std::string powerMessage(int power);
std::string dodgeMessage(bool dodged);
std::string suspendMessage();

// --- who hosts ---

// The side whose number is greater hosts; on equal numbers the earlier
// proposed time, then the smaller alias. Undecided when all three are equal.
enum class HostDecision { Host, Guest, Undecided };
struct HandshakeSide {
  std::int64_t number = 0;
  std::int64_t time = 0;
  std::string alias;
};
HostDecision decideHost(const HandshakeSide& own, const HandshakeSide& peer);

}  // namespace battle
