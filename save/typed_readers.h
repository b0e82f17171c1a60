#pragma once
// Typed reads of the save stores. A save file may hold anything, so every
// reader takes its default when the value is missing, false (never set) or
// of another type, and none of them throws.
//
// Numbers: whole JSON numbers are taken as they are; a number with a
// fraction is cut toward zero; one outside the reader's range (int's, or
// 64 bits' for asInteger), infinities included, reads as the nearer end of
// it, and the game's own limits then apply. NaN and a number stored as text
// are wrong values. Texts and flags are never converted from other types.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "save/save_stores.h"
#include "save/slot_keys.h"

namespace save {

std::optional<std::int64_t> asInteger(const Value& value);
std::optional<int> asInt(const Value& value);
std::optional<std::string> asText(const Value& value);
std::optional<bool> asBool(const Value& value);

// The main record.
int slotInt(std::string_view key, int fallback);
std::string slotString(std::string_view key, std::string_view fallback);
bool slotBool(std::string_view key, bool fallback);

// "save" when it names a slot 1 to 16, else slot 1.
int currentSlot();
// The current slot's species key; "" when none is stored or it is no text
// (which is not the empty slot "nothing": the species check mends it).
std::string currentSpecies();
// A value of the current slot through its key table, e.g.
// currentSlotInt(levelKeys, 0).
int currentSlotInt(const SlotKeyTable& keys, int fallback);
std::string currentSlotString(const SlotKeyTable& keys, std::string_view fallback);

// The general array.
int generalInt(int index, int fallback);
std::int64_t generalInt64(int index, std::int64_t fallback);
bool generalIsTrue(int index);  // only the exact value true

// The misc array.
int miscInt(int index, int fallback);
std::string miscString(int index, std::string_view fallback);
bool miscIsTrue(int index);  // only the exact value true

// A slot's stored health (misc entry healthIndexBySlot[slot]) with its
// fraction; 170 when it was never set or is not a number, and a number
// outside 0 to 170 reads as the nearer end.
double storedHealth(int slot);

}  // namespace save
