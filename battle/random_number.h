#pragma once
// The random-number web service's record: ten dice rolls fetched for the
// online handshake, read as one ten-figure number.
//
// getRandomNumber() sends one GET to the service (host: the randomNumberHost
// setting; https, or plain http to a loopback stand-in) and watches it once a
// frame. A failed request is sent again in the first frame after it failed;
// the fifth failure leaves the text "error" in `number`. A request fails when
// no reply comes within 5 s, when the status is not 2xx, or when the body,
// white space removed, is not exactly ten figures from 1 to 6: such a reply
// is never taken as a number.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "battle/random_number_reply.h"

namespace battle {

inline constexpr int kRandomNumberTries = 5;
inline constexpr int kRandomNumberTimeoutMs = 5000;
inline constexpr const char* kRandomNumberPath = "/integers/";
inline constexpr const char* kRandomNumberQuery = "num=10&min=1&max=6&col=1&base=10&format=plain&rnd=new";

struct RandomNumber {
  // Nothing until a reply has been read; then the number, or the text
  // "error" after the fifth failed request. The handshake clears it after
  // reading it.
  std::variant<std::monostate, std::int64_t, std::string> number{};
  // A request failed and its watch has not counted it yet.
  bool isError = false;
  // The service's host[:port] (the randomNumberHost setting).
  std::string host{};
  // How long a request may take before it counts as failed.
  int timeoutMs = kRandomNumberTimeoutMs;

  bool hasNumber() const { return std::holds_alternative<std::int64_t>(number); }
  bool failed() const { return std::holds_alternative<std::string>(number); }
  // Starts a fetch (see above); the outcome is left in `number`.
  void getRandomNumber();
  // Stops every fetch under way: no reply of theirs is read any more.
  void cancelFetches();
};

// The one record of the run.
extern RandomNumber randomNumber;

// Start-up: the record with no number and no error, asking `host` when it
// fetches; nothing is requested.
void setUpRandomNumber(const std::string& host);

// The address asked for at `host` (host[:port]).
std::string randomNumberUrl(const std::string& host);

}  // namespace battle
