#include "save/typed_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace save {

namespace {

// A stored number as a whole number held within [low, high]: a fraction is
// cut toward zero and a number beyond either end reads as that end. Not a
// number (NaN) is no number at all. Every comparison is made before any
// conversion, so no value out of the target's range is ever converted.
template <typename Int>
std::optional<Int> wholeWithin(const Value& value) {
  constexpr Int low = std::numeric_limits<Int>::min(), high = std::numeric_limits<Int>::max();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    return n > static_cast<std::uint64_t>(high) ? high : static_cast<Int>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    return n < static_cast<std::int64_t>(low) ? low : n > static_cast<std::int64_t>(high) ? high : static_cast<Int>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (std::isnan(d)) return std::nullopt;
    // The ends as doubles: -2^k is exact; 2^k is one past the largest value,
    // so a cut number at or above it is beyond the range.
    constexpr double lowEnd = static_cast<double>(low);
    constexpr double highEnd = -lowEnd;
    const double cut = std::trunc(d);  // infinities stay infinite
    if (cut < lowEnd) return low;
    if (cut >= highEnd) return high;
    return static_cast<Int>(cut);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int64_t> asInteger(const Value& value) { return wholeWithin<std::int64_t>(value); }

std::optional<int> asInt(const Value& value) { return wholeWithin<int>(value); }

std::optional<std::string> asText(const Value& value) {
  if (!value.is_string()) return std::nullopt;
  return value.get<std::string>();
}

std::optional<bool> asBool(const Value& value) {
  if (!value.is_boolean()) return std::nullopt;
  return value.get<bool>();
}

int slotInt(std::string_view key, int fallback) {
  return asInt(getSaveArray(key)).value_or(fallback);
}

std::string slotString(std::string_view key, std::string_view fallback) {
  auto text = asText(getSaveArray(key));
  return text ? std::move(*text) : std::string(fallback);
}

bool slotBool(std::string_view key, bool fallback) {
  return asBool(getSaveArray(key)).value_or(fallback);
}

int currentSlot() {
  const auto slot = asInt(getSaveArray("save"));
  // 16 is kept, while 0, 17 and the text "3" all give slot 1. Key tables indexed with the result
  // therefore cannot throw.
  return slot && isValidSlot(*slot) ? *slot : kFirstSlot;
}

std::string currentSpecies() { return currentSlotString(speciesKeys, ""); }

int currentSlotInt(const SlotKeyTable& keys, int fallback) {
  return slotInt(keys[currentSlot()], fallback);
}

std::string currentSlotString(const SlotKeyTable& keys, std::string_view fallback) {
  return slotString(keys[currentSlot()], fallback);
}

int generalInt(int index, int fallback) {
  return asInt(getNewNewSaveArray(index)).value_or(fallback);
}

std::int64_t generalInt64(int index, std::int64_t fallback) {
  return asInteger(getNewNewSaveArray(index)).value_or(fallback);
}

bool generalIsTrue(int index) { return asBool(getNewNewSaveArray(index)).value_or(false); }

int miscInt(int index, int fallback) { return asInt(getNewSaveArray(index)).value_or(fallback); }

std::string miscString(int index, std::string_view fallback) {
  auto text = asText(getNewSaveArray(index));
  return text ? std::move(*text) : std::string(fallback);
}

bool miscIsTrue(int index) { return asBool(getNewSaveArray(index)).value_or(false); }

// Slot 5 reads misc entry 41. A stored 200 gives 170, -5 gives 0 and 85.5 stays as it is; a slot
// outside 1 to 16 throws from the index table.
double storedHealth(int slot) {
  const Value& value = getNewSaveArray(healthIndexBySlot[slot]);
  if (!value.is_number()) return kFullHealth;
  const double health = value.get<double>();
  // A number outside the bar's range reads as its nearer end.
  if (!std::isfinite(health)) return kFullHealth;
  return std::clamp(health, 0.0, static_cast<double>(kFullHealth));
}

}  // namespace save
