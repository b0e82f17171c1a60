#pragma once
// The sixteen save slots and the keys under which each slot's values live.
//
// A per-slot key is the family name for slot 1 and the family name followed
// by the slot number for slots 2 to 16: "level", "level2", ... "level16".
// The tables are constant data, complete from the start of the program.
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace save {

inline constexpr int kFirstSlot = 1;
inline constexpr int kSlotCount = 16;

constexpr bool isValidSlot(int slot) { return slot >= kFirstSlot && slot <= kSlotCount; }

// Slot number -> main-record key of one family. Indexing with a slot
// outside 1..16 is a programming error and throws std::out_of_range
// (slots read from the save go through currentSlot(), which is always valid).
class SlotKeyTable {
 public:
  constexpr explicit SlotKeyTable(std::string_view family) : family_(family) {}

  std::string operator[](int slot) const {
    if (!isValidSlot(slot)) throw std::out_of_range("save slot " + std::to_string(slot));
    return slot == 1 ? std::string(family_) : std::string(family_) + std::to_string(slot);
  }
  constexpr std::string_view family() const { return family_; }

 private:
  std::string_view family_;
};

inline constexpr SlotKeyTable speciesKeys{"zindle"};
inline constexpr SlotKeyTable levelKeys{"level"};
inline constexpr SlotKeyTable expKeys{"EXP"};
inline constexpr SlotKeyTable hungerKeys{"hunger"};
inline constexpr SlotKeyTable happinessKeys{"happiness"};
inline constexpr SlotKeyTable poopKeys{"poop"};
inline constexpr SlotKeyTable pizzaCountKeys{"numPizza"};
inline constexpr SlotKeyTable appleCountKeys{"numApple"};
inline constexpr SlotKeyTable sickKeys{"sick"};

// Slot number -> index in the misc array of that slot's stored health.
class HealthIndexTable {
 public:
  constexpr int operator[](int slot) const {
    if (!isValidSlot(slot)) throw std::out_of_range("save slot " + std::to_string(slot));
    return indices_[static_cast<std::size_t>(slot - 1)];
  }

 private:
  static constexpr std::array<int, kSlotCount> indices_{24, 25, 26, 30, 41, 42, 43, 44,
                                                         45, 46, 47, 48, 49, 50, 51, 52};
};
inline constexpr HealthIndexTable healthIndexBySlot{};

// A stored health that was never set reads as full.
inline constexpr int kFullHealth = 170;

}  // namespace save
