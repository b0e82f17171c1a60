/*
 * Turns the stores' untyped JSON into numbers, texts and flags in two layers. The conversion
 * functions check type and range and give no value on a mismatch; the readers above them fetch an
 * entry and put the caller's fallback in place of no value. Readers for the current slot look the
 * slot number up again on each call, so they follow a slot change at once.
 */
#include "save/typed_readers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace save {

std::optional<std::int64_t> asInteger(const Value& value) {
  // The JSON library counts unsigned numbers as integers too. They are kept out here because a
  // large one read as signed would turn negative.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
    return static_cast<std::int64_t>(n);
  }
  if (value.is_number_float()) {
    // Cut before the range test: 3.9 becomes 3 and -3.9 becomes -3.
    const double d = std::trunc(value.get<double>());
    // 2^63 as a double; anything at or beyond it (or not finite) is no count.
    constexpr double limit = 9223372036854775808.0;
    // The bounds differ because -2^63 fits the result type and 2^63 does not; casting a double
    // outside them is undefined.
    if (!std::isfinite(d) || d >= limit || d < -limit) return std::nullopt;
    return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

std::optional<int> asInt(const Value& value) {
  const auto n = asInteger(value);
  // 2147483648 passes asInteger but is one above int's largest value, so it gives no value instead
  // of wrapping.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*n);
}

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
