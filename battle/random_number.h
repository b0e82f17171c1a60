#pragma once
// The random-number web service's record. An online battle fills it when it
// asks the service for ten dice rolls; until then it holds no number and its
// error flag is unset.
#include <cstdint>
#include <optional>

namespace battle {

struct RandomNumber {
  // The ten rolls (1 to 6) read as one decimal number, once a reply came.
  std::optional<std::int64_t> number{};
  // Unset until a request has finished; then whether it failed.
  std::optional<bool> isError{};
};

// The one record of the run.
extern RandomNumber randomNumber;

// Start-up: the record with no number and no error; nothing is requested.
void setUpRandomNumber();

}  // namespace battle
