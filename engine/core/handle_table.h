#pragma once
// Records reached through ids that stay safe after the record is gone: the
// table behind timers and transitions. An id names one slot and the one
// record that held it; once that record is removed its id is stale and finds
// nothing, even after the slot has been given to a newer record. Records are
// kept in creation order, so walking them by index is walking them oldest
// first; a record added during a walk lands after every index the walk began
// with.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/ids.h"

namespace engine::internal {

template <class Record>
class HandleTable {
 public:
  struct Entry {
    std::uint64_t id = 0;  // 0 once removed
    Record record;
  };

  // Adds a record as the newest; its id is never 0 and never handed out again.
  std::uint64_t add(Record record) {
    std::uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(slots_.size());
      slots_.push_back({});
    }
    // The engine-wide serial in the high bits keeps ids unique across every
    // kind of handle and increasing in creation order.
    const std::uint64_t id = (nextId() << kSlotBits) | (slot + 1);
    slots_[slot] = {id, static_cast<std::uint32_t>(entries_.size())};
    entries_.push_back({id, std::move(record)});
    ++live_;
    return id;
  }

  // The live record with that id, or null for a removed, stale or unknown id.
  // The pointer is good until the next add() or compact().
  Record* find(std::uint64_t id) {
    const std::uint64_t slot = (id & kSlotMask) - 1;
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return nullptr;
    return &entries_[slots_[slot].index].record;
  }
  const Record* find(std::uint64_t id) const { return const_cast<HandleTable*>(this)->find(id); }

  // Marks the record removed and frees its slot; false when it already was.
  // The entry stays in place (walks in progress are not disturbed) until
  // compact().
  bool remove(std::uint64_t id) {
    const std::uint64_t slot = (id & kSlotMask) - 1;
    if (id == 0 || slot >= slots_.size() || slots_[slot].id != id) return false;
    entries_[slots_[slot].index].id = 0;
    slots_[slot].id = 0;
    free_.push_back(static_cast<std::uint32_t>(slot));
    --live_;
    ++removed_;
    return true;
  }

  std::size_t liveCount() const { return live_; }
  // The slot an id names: each live record has its own, kept while it lives
  // (compacting moves records, never slots), so data kept beside the table
  // can be reached by it. Slots run from 0 to slotCount() - 1.
  static std::size_t slotOf(std::uint64_t id) { return static_cast<std::size_t>((id & kSlotMask) - 1); }
  std::size_t slotCount() const { return slots_.size(); }
  std::size_t size() const { return entries_.size(); }  // removed entries included
  Entry& at(std::size_t index) { return entries_[index]; }
  const Entry& at(std::size_t index) const { return entries_[index]; }

  // Drops removed entries; between walks only once they are the majority,
  // unless forced. Never call it during a walk.
  void compact(bool force) { compactOver(force ? 0 : entries_.size() / 2); }
  // Drops removed entries once more than `slack` of them have gathered.
  void compactOver(std::size_t slack) {
    if (removed_ == 0 || removed_ <= slack) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].id == 0) continue;
      if (kept != i) entries_[kept] = std::move(entries_[i]);
      slots_[(entries_[kept].id & kSlotMask) - 1].index = static_cast<std::uint32_t>(kept);
      ++kept;
    }
    entries_.resize(kept);
    removed_ = 0;
  }

  // Forgets every record; their ids all go stale. The records are destroyed
  // after the table is empty, so their destructors may use it.
  void clear() {
    auto old = std::move(entries_);
    entries_.clear();
    for (auto& s : slots_) s.id = 0;
    free_.clear();
    for (std::uint32_t i = static_cast<std::uint32_t>(slots_.size()); i > 0; --i) free_.push_back(i - 1);
    live_ = removed_ = 0;
  }

 private:
  static constexpr int kSlotBits = 24;  // room for 16 million live records
  static constexpr std::uint64_t kSlotMask = (std::uint64_t{1} << kSlotBits) - 1;
  struct Slot {
    std::uint64_t id = 0;  // the id of the record in the slot, 0 when free
    std::uint32_t index = 0;  // where that record is in entries_
  };
  std::vector<Entry> entries_;  // creation order
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  std::size_t live_ = 0;
  std::size_t removed_ = 0;
};

}  // namespace engine::internal
