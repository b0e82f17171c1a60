/*
 * Parses a text layout into a Layout, turns a Layout into TMX text, and builds the tileset file
 * that the maps name. parseLayout reads header lines until "map" and takes the rest as rows,
 * throwing a LayoutError at the first problem. toTmx does not repeat those checks: it relies on
 * rows of equal width and on unique spot symbols. Tile numbers in a map are the tile index plus
 * one, because 0 means an empty cell.
 */
#include "tools/mapgen/layout.h"

#include <fstream>
#include <sstream>

namespace mapgen {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw LayoutError("cannot read " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

Layout parseLayout(const std::string& text, const std::string& name) {
  Layout out;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool inMap = false;
  // lineNo is captured by reference, so a message names the line being read at that moment, as in
  // "town1.txt:7: ...".
  auto fail = [&](const std::string& what) { throw LayoutError(name + ":" + std::to_string(lineNo) + ": " + what); };
  while (std::getline(in, line)) {
    ++lineNo;
    // Files with Windows line ends leave a '\r' here, which would otherwise count as one more tile
    // in the row.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // This test has to come before the one for comments: after "map", a line that starts with '#'
    // is a row of walls.
    if (inMap) {
      if (line.empty()) continue;
      if (!out.rows.empty() && line.size() != out.rows.front().size()) fail("rows are not all as wide");
      out.rows.push_back(line);
      continue;
    }
    if (line.empty()) continue;
    if (line[0] == '#') {
      // The first comment with a title wins, and later comments are skipped. In "# town1: the home
      // town" the colon is at 7, so the area is the 5 characters from index 2 and the title starts
      // at index 9, past the space.
      if (out.title.empty()) {
        const auto colon = line.find(':');
        out.area = line.substr(2, colon == std::string::npos ? std::string::npos : colon - 2);
        if (colon != std::string::npos) out.title = line.substr(colon + 2);
      }
      continue;
    }
    std::istringstream words(line);
    std::string keyword;
    words >> keyword;
    if (keyword == "theme") {
      std::string t;
      words >> t;
      // fail throws, so *theme is reached only when the name was found. The tile lookup below
      // works the same way.
      auto theme = themeNamed(t);
      if (!theme) fail("unknown theme \"" + t + "\"");
      out.theme = *theme;
    } else if (keyword == "warp" || keyword == "mark") {
      std::string symbol, tile;
      Spot s;
      words >> symbol >> s.property >> s.value >> tile;
      if (symbol.size() != 1 || s.property.empty() || (s.value != "true" && s.value != "false") || tile.empty())
        fail("a spot needs a symbol, a property, true or false, and a tile");
      s.symbol = symbol[0];
      if (tile == "floor") {
        s.onFloor = true;
      } else {
        // Tile names are matched by exact case; "cavemouth" is the one other spelling accepted.
        auto id = tileNamed(tile == "cavemouth" ? "caveMouth" : tile);
        if (!id) fail("unknown tile \"" + tile + "\"");
        s.tile = *id;
        s.onFloor = false;
      }
      // toTmx finds a spot by its symbol alone and keeps the last match, so a repeated symbol
      // would hide the earlier spot.
      for (const auto& other : out.spots)
        if (other.symbol == s.symbol) fail(std::string("symbol ") + s.symbol + " is used twice");
      out.spots.push_back(std::move(s));
    } else if (keyword == "map") {
      inMap = true;
    } else {
      fail("unknown line \"" + line + "\"");
    }
  }
  if (out.area.empty()) throw LayoutError(name + ": no \"# area: title\" line");
  if (out.rows.empty()) throw LayoutError(name + ": no map rows");
  // Each character must be floor, a known tile or a spot's symbol. The row in the message counts
  // map rows from 1, not lines of the file.
  for (std::size_t r = 0; r < out.rows.size(); ++r)
    for (char c : out.rows[r]) {
      bool known = c == '.' || tileOfChar(out.theme, c).has_value();
      for (const auto& s : out.spots) known = known || s.symbol == c;
      if (!known) throw LayoutError(name + ": row " + std::to_string(r + 1) + " holds the unknown character '" + c + "'");
    }
  return out;
}

namespace {

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string csvLayer(int id, const char* name, const Layout& l, const std::vector<int>& gids) {
  std::ostringstream o;
  o << " <layer id=\"" << id << "\" name=\"" << name << "\" width=\"" << l.width() << "\" height=\"" << l.height()
    << "\">\n  <data encoding=\"csv\">\n";
  for (int r = 0; r < l.height(); ++r) {
    for (int c = 0; c < l.width(); ++c) {
      o << gids[static_cast<std::size_t>(r) * l.width() + c];
      // The CSV data is one list that runs on across the rows, so each number but the very last is
      // followed by a comma, also at a row's end.
      if (r + 1 < l.height() || c + 1 < l.width()) o << ',';
    }
    o << '\n';
  }
  o << "</data>\n </layer>\n";
  return o.str();
}

}  // namespace

std::string toTmx(const Layout& l) {
  const int w = l.width(), h = l.height();
  // The whole ground layer is the theme's floor. An indoor map gets WoodFloor, index 8, written as
  // 9. The decor layer starts out empty.
  std::vector<int> ground(static_cast<std::size_t>(w) * h, tileIndex(floorOf(l.theme)) + 1);
  std::vector<int> decor(static_cast<std::size_t>(w) * h, 0);
  struct Obj {
    int column, row;
    std::string name, property, value;
  };
  std::vector<Obj> objects;
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      const char ch = l.rows[r][c];
      int& d = decor[static_cast<std::size_t>(r) * w + c];
      const Spot* spot = nullptr;
      for (const auto& s : l.spots)
        if (s.symbol == ch) spot = &s;
      // A spot's symbol takes precedence over the character's usual tile: the continue skips that
      // tile and the grass object as well.
      if (spot) {
        if (!spot->onFloor) d = tileIndex(spot->tile) + 1;
        objects.push_back({c, r, spot->property, spot->property, spot->value});
        continue;
      }
      if (auto t = tileOfChar(l.theme, ch)) d = tileIndex(*t) + 1;
      if (ch == '"') objects.push_back({c, r, "grass", "grass", "true"});
    }
  std::ostringstream o;
  // Ids 1 and 2 are the tile layers and 3 is the object group, so the next free layer id is 4.
  // Objects are numbered from 1, which makes the next free object id their count plus one.
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"" << w << "\" height=\"" << h
    << "\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize << "\" infinite=\"0\" nextlayerid=\"4\" nextobjectid=\""
    << objects.size() + 1 << "\">\n"
    << " <properties>\n  <property name=\"area\" value=\"" << xmlEscape(l.area) << "\"/>\n  <property name=\"title\" value=\""
    << xmlEscape(l.title) << "\"/>\n </properties>\n"
    << " <tileset firstgid=\"1\" source=\"" << kTilesetFile << "\"/>\n"
    << csvLayer(1, "ground", l, ground) << csvLayer(2, "decor", l, decor)
    << " <objectgroup id=\"3\" name=\"objects\">\n  <properties>\n   <property name=\"spriteLayer\" value=\"true\"/>\n  </properties>\n";
  int id = 1;
  for (const auto& ob : objects) {
    // Positions are in pixels: an object in column 3 has x 192.
    o << "  <object id=\"" << id++ << "\" name=\"" << xmlEscape(ob.name) << "\" x=\"" << ob.column * kTileSize << "\" y=\""
      << ob.row * kTileSize << "\" width=\"" << kTileSize << "\" height=\"" << kTileSize << "\">\n"
      << "   <properties>\n    <property name=\"" << xmlEscape(ob.property) << "\" value=\"" << xmlEscape(ob.value)
      << "\"/>\n   </properties>\n  </object>\n";
  }
  o << " </objectgroup>\n</map>\n";
  return o.str();
}

std::string tilesetTsx() {
  const int rows = (kTileCount + kTilesetColumns - 1) / kTilesetColumns;
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<tileset version=\"1.8\" name=\"world\" tilewidth=\"" << kTileSize << "\" tileheight=\"" << kTileSize
    << "\" tilecount=\"" << kTileCount << "\" columns=\"" << kTilesetColumns << "\">\n"
    << " <image source=\"" << kTilesetImage << "\" width=\"" << kTilesetColumns * kTileSize << "\" height=\""
    << rows * kTileSize << "\"/>\n";
  for (const auto& t : kTiles) {
    // Ids here count from 0. The maps add the tileset's firstgid of 1 to them.
    o << " <tile id=\"" << tileIndex(t.id) << "\">\n  <properties>\n   <property name=\"name\" value=\"" << t.name << "\"/>\n";
    // Written for solid tiles only, so a reader has to take a missing property as not solid.
    if (t.solid) o << "   <property name=\"solid\" value=\"true\"/>\n";
    o << "  </properties>\n </tile>\n";
  }
  o << "</tileset>\n";
  return o.str();
}

}  // namespace mapgen
