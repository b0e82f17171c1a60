/*
 * Reads and edits the player's place in the misc store. The readers check the entry's shape afresh
 * on each call and answer nullopt for what they cannot use, so a damaged record reads as absent.
 * The edits change memory only until writeLocSave or another write of that store.
 */
#include "world/loc_save.h"

#include "save/save_stores.h"
#include "save/typed_readers.h"

namespace world {

nlohmann::json& locSave() { return save::editNewSaveArray(kLocSaveEntry); }

void writeLocSave() { save::saveNewArray(); }

nlohmann::json defaultLocSave() {
  return {{"location", std::string(kStartArea)}, {"x", kStartTile.x}, {"y", kStartTile.y}};
}

bool locSaveMissing() {
  const auto& v = locSave();
  return v.is_null() || v == false;
}

std::optional<std::string> savedArea() {
  const auto& v = locSave();
  if (!v.is_object()) return std::nullopt;
  auto it = v.find("location");
  if (it == v.end() || !it->is_string()) return std::nullopt;
  const std::string area = it->get<std::string>();
  if (!mapFileOf(area)) return std::nullopt;
  return area;
}

std::optional<Tile> savedTile(int mapWidth, int mapHeight) {
  const auto& v = locSave();
  if (!v.is_object()) return std::nullopt;
  auto whole = [&](const char* key, int limit) -> std::optional<int> {
    auto it = v.find(key);
    if (it == v.end() || !it->is_number()) return std::nullopt;
    const auto n = save::asInteger(*it);
    // With a limit of 40, both 1 and 40 pass, while 0, 41 and 12.5 do not.
    if (!n || static_cast<double>(*n) != it->get<double>() || *n < 1 || *n > limit) return std::nullopt;
    return static_cast<int>(*n);
  };
  const auto x = whole("x", mapWidth), y = whole("y", mapHeight);
  if (!x || !y) return std::nullopt;
  return Tile{*x, *y};
}

void setLocation(const std::string& area, Tile tile) {
  auto& v = locSave();
  // Anything but an object is replaced by the start record first; an existing object keeps its
  // other keys, lastRestCenter among them.
  if (!v.is_object()) v = defaultLocSave();
  v["location"] = area;
  v["x"] = tile.x;
  v["y"] = tile.y;
}

std::optional<std::string> lastRestCenter() {
  const auto& v = locSave();
  if (!v.is_object()) return std::nullopt;
  auto it = v.find("lastRestCenter");
  if (it == v.end() || !it->is_string() || !isRestCenter(it->get<std::string>())) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace world
