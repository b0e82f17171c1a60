/*
 * Paints the tileset picture and the walker's sheet from simple shapes, and queues the jobs that
 * write them, the tileset file and one TMX map per world area. A tile's place in the picture comes
 * from its index in the palette, and the tileset file and the maps number tiles by that same
 * index, so all three have to be regenerated together when the tile order changes. Map jobs read
 * and parse their text layout only when they run.
 */
#include "tools/assetgen/world_art.h"

#include <cmath>
#include <string>

#include "tools/assetgen/art_helpers.h"
#include "tools/assetgen/rng.h"
#include "tools/mapgen/layout.h"
#include "tools/mapgen/palette.h"
#include "world/world_tables.h"

#ifndef VOXA_MAP_LAYOUT_DIR
#error "VOXA_MAP_LAYOUT_DIR names the folder of the map layouts"
#endif

namespace assetgen {
namespace {

using mapgen::TileId;
// Side of a tile in pixels. Many shapes below use literal coordinates chosen for 64, so a change
// of kTileSize alone would not rescale them.
constexpr int S = mapgen::kTileSize;

// A speckled ground: the base colour with a few lighter and darker dots.
void speckle(Canvas& c, Rgba base, std::string_view seed, int dots = 60) {
  c.fill(base);
  // The generator is local and each caller passes its own seed text, so a tile's dots do not
  // depend on which tiles were drawn before it.
  Rng rng(seed);
  for (int i = 0; i < dots; ++i) {
    const int x = rng.below(S), y = rng.below(S);
    c.fillRect(x, y, 2, 2, shade(base, rng.unit() < 0.5 ? 0.85 : 1.15));
  }
}

void brickRows(Canvas& c, Rgba face, Rgba mortar, int rowH) {
  c.fill(face);
  for (int y = 0; y < S; y += rowH) {
    c.fillRect(0, y, S, 2, mortar);
    // Alternate rows are shifted by half of the 32-pixel brick. With rowH 16, row 0 has its
    // upright joints at x 16 and 48, and row 1 at 0 and 32.
    const int off = (y / rowH) % 2 ? 0 : 16;
    for (int x = off; x < S; x += 32) c.fillRect(x, y, 2, rowH, mortar);
  }
}

// Paints one tile on a fresh canvas. Later shapes cover earlier ones, so the order within a case
// matters. Furniture such as Counter, Table and Bed fills its own wood background first, which
// hides the map's floor layer under it whatever the theme is.
Canvas tile(TileId id) {
  Canvas c(S, S);
  const Rgba grass{112, 184, 88, 255}, wood{186, 140, 92, 255}, cave{120, 104, 92, 255};
  switch (id) {
    case TileId::Grass: speckle(c, grass, "grass"); break;
    case TileId::Path: speckle(c, Rgba{214, 190, 136, 255}, "path", 90); break;
    case TileId::TallGrass: {
      // Tall grass goes into a map's decor layer, so the gaps between the blades have to stay
      // clear for the floor to show.
      c.fill(kClear);
      Rng rng("tallGrass");
      for (int i = 0; i < 26; ++i) {
        const double x = 4 + rng.below(56), y = 20 + rng.below(40);
        c.drawLine(x, y + 6, x - 4, y - 12, 3, Rgba{40, 120, 48, 255});
        c.drawLine(x + 2, y + 6, x + 6, y - 10, 3, Rgba{64, 150, 60, 255});
      }
      break;
    }
    case TileId::Tree:
      c.fillRect(26, 40, 12, 22, Rgba{110, 72, 40, 255});
      c.fillEllipse(32, 26, 28, 24, Rgba{34, 110, 52, 255});
      c.fillEllipse(26, 20, 14, 10, Rgba{60, 150, 72, 255});
      break;
    case TileId::Water: {
      c.fill(Rgba{64, 132, 210, 255});
      // Rows of waves lie at y 10, 26, 42 and 58. The term (y / 16) % 2 * 12 starts the second and
      // fourth at x 12 instead of 0, half of the 24-pixel spacing.
      for (int y = 10; y < S; y += 16)
        for (int x = (y / 16) % 2 * 12; x < S; x += 24) c.drawLine(x, y, x + 10, y, 2, Rgba{160, 210, 250, 255});
      break;
    }
    case TileId::HouseWall: brickRows(c, Rgba{232, 220, 196, 255}, Rgba{180, 160, 140, 255}, 16); break;
    case TileId::Roof: {
      c.fill(Rgba{196, 64, 56, 255});
      for (int y = 0; y < S; y += 12) c.fillRect(0, y + 10, S, 2, Rgba{140, 40, 40, 255});
      break;
    }
    case TileId::Door:
      // The same colours and row height as HouseWall, so the brick joints line up with wall tiles
      // next to the door. Window does likewise.
      brickRows(c, Rgba{232, 220, 196, 255}, Rgba{180, 160, 140, 255}, 16);
      fillRoundedRect(c, 14, 8, 36, 56, 6, Rgba{120, 74, 40, 255});
      c.fillEllipse(42, 38, 3, 3, Rgba{250, 210, 80, 255});
      break;
    case TileId::WoodFloor: {
      c.fill(wood);
      for (int y = 0; y < S; y += 16) c.fillRect(0, y, S, 2, shade(wood, 0.8));
      break;
    }
    case TileId::IndoorWall: {
      c.fill(Rgba{236, 226, 200, 255});
      c.fillRect(0, 44, S, 20, Rgba{150, 110, 80, 255});
      c.fillRect(0, 44, S, 3, Rgba{110, 76, 50, 255});
      break;
    }
    case TileId::Counter:
      c.fill(wood);
      fillRoundedRect(c, 0, 6, S, 52, 4, Rgba{140, 96, 60, 255});
      c.fillRect(0, 6, S, 8, Rgba{230, 210, 170, 255});
      break;
    case TileId::Table:
      c.fill(wood);
      fillRoundedRect(c, 6, 10, 52, 40, 6, Rgba{150, 100, 56, 255});
      c.fillRect(10, 50, 6, 10, Rgba{110, 70, 40, 255});
      c.fillRect(48, 50, 6, 10, Rgba{110, 70, 40, 255});
      break;
    case TileId::Bed:
      c.fill(wood);
      fillRoundedRect(c, 4, 4, 56, 56, 6, Rgba{70, 110, 200, 255});
      fillRoundedRect(c, 10, 8, 44, 14, 4, Rgba{245, 245, 245, 255});
      break;
    case TileId::Stairs:
      c.fill(wood);
      // Steps are 9 pixels high and start 12 apart, so 3 pixels of wood show between them. The
      // shade falls from 1.0 at y 4 to 0.6 at y 52.
      for (int i = 0; i < 5; ++i) c.fillRect(4, 4 + i * 12, 56, 9, shade(Rgba{150, 120, 90, 255}, 1.0 - i * 0.1));
      break;
    case TileId::Mat:
      c.fill(wood);
      fillRoundedRect(c, 6, 14, 52, 36, 6, Rgba{200, 60, 60, 255});
      c.fillRect(12, 30, 40, 4, Rgba{250, 230, 120, 255});
      break;
    case TileId::Shelf:
      c.fill(Rgba{120, 80, 50, 255});
      for (int y = 10; y < S; y += 18) {
        c.fillRect(4, y, 56, 4, Rgba{90, 56, 34, 255});
        // The books stand on the board at y. Their hue comes from the position, so it varies
        // without a random generator: at x 8, y 10 it is (296 + 110) % 360 = 46, and at x 20 it is
        // 850 % 360 = 130.
        for (int x = 8; x < 56; x += 12) c.fillRect(x, y - 10, 8, 10, hsv((x * 37 + y * 11) % 360, 0.6, 0.9));
      }
      break;
    case TileId::HealMachine:
      c.fill(Rgba{200, 210, 220, 255});
      fillRoundedRect(c, 6, 8, 52, 48, 8, Rgba{240, 240, 250, 255});
      c.fillEllipse(32, 32, 10, 10, Rgba{220, 60, 80, 255});
      break;
    case TileId::MachineLight:
      c.fill(Rgba{200, 210, 220, 255});
      c.fillEllipse(32, 32, 20, 20, Rgba{120, 250, 160, 255});
      c.fillEllipse(26, 26, 6, 6, Rgba{230, 255, 240, 255});
      break;
    case TileId::CaveFloor: speckle(c, cave, "caveFloor", 80); break;
    case TileId::Rock:
      c.fill(Rgba{86, 74, 66, 255});
      c.fillEllipse(32, 34, 28, 24, Rgba{130, 118, 108, 255});
      c.fillEllipse(24, 26, 10, 8, Rgba{168, 156, 146, 255});
      break;
    case TileId::Hedge:
      c.fill(Rgba{30, 96, 44, 255});
      // Nine clumps in a 3 x 3 grid, with centres at 10, 32 and 54 on both axes. i % 3 gives the
      // column and i / 3 the row.
      for (int i = 0; i < 9; ++i) c.fillEllipse(10 + (i % 3) * 22, 10 + (i / 3) * 22, 12, 11, Rgba{48, 128, 58, 255});
      break;
    case TileId::Fence:
      speckle(c, grass, "fence");
      // The rails span the full width so that neighbouring fence tiles join. The posts are drawn
      // after them and cover them where they cross.
      c.fillRect(0, 22, S, 6, Rgba{240, 236, 226, 255});
      c.fillRect(0, 40, S, 6, Rgba{240, 236, 226, 255});
      for (int x = 6; x < S; x += 20) c.fillRect(x, 12, 8, 44, Rgba{250, 248, 240, 255});
      break;
    case TileId::Flowers: {
      speckle(c, grass, "flowers");
      // A second generator with its own seed, so a change to the number of ground dots does not
      // move the flowers.
      Rng rng("flowerHeads");
      for (int i = 0; i < 10; ++i) c.fillEllipse(6 + rng.below(52), 6 + rng.below(52), 4, 4, hsv(rng.below(360), 0.6, 1));
      break;
    }
    case TileId::Sign:
      speckle(c, grass, "sign");
      c.fillRect(29, 34, 6, 26, Rgba{110, 72, 40, 255});
      fillRoundedRect(c, 8, 10, 48, 28, 4, Rgba{170, 120, 70, 255});
      break;
    case TileId::LabMachine:
      c.fill(Rgba{170, 180, 190, 255});
      fillRoundedRect(c, 6, 6, 52, 52, 6, Rgba{60, 70, 90, 255});
      for (int i = 0; i < 3; ++i) c.fillEllipse(18 + i * 14, 20, 4, 4, hsv(i * 110, 0.8, 1));
      c.fillRect(12, 34, 40, 14, Rgba{100, 200, 230, 255});
      break;
    case TileId::Window:
      brickRows(c, Rgba{232, 220, 196, 255}, Rgba{180, 160, 140, 255}, 16);
      c.fillRect(14, 14, 36, 30, Rgba{90, 70, 50, 255});
      c.fillRect(17, 17, 30, 24, Rgba{150, 210, 240, 255});
      c.fillRect(31, 17, 2, 24, Rgba{90, 70, 50, 255});
      break;
    case TileId::CaveMouth:
      c.fill(Rgba{86, 74, 66, 255});
      c.fillEllipse(32, 44, 26, 30, Rgba{20, 16, 14, 255});
      break;
    case TileId::MazeFloor: speckle(c, Rgba{176, 200, 120, 255}, "mazeFloor", 50); break;
    case TileId::Plant:
      c.fill(kClear);
      c.fillRect(22, 40, 20, 20, Rgba{170, 90, 50, 255});
      c.fillEllipse(32, 28, 18, 16, Rgba{50, 140, 60, 255});
      break;
    // Count is the number of tiles and not a tile. With no default case, a compiler that checks
    // enum switches can warn when a new TileId has no drawing.
    case TileId::Count: break;
  }
  // Plants and tall grass are drawn over the floor of the map's ground layer.
  return c;
}

Canvas tilesetPicture() {
  // Rounds up so that a part-filled last row still gets room: 29 tiles in 8 columns need (29 + 7)
  // / 8 = 4 rows, a 512 x 256 picture.
  const int rows = (mapgen::kTileCount + mapgen::kTilesetColumns - 1) / mapgen::kTilesetColumns;
  Canvas sheet(mapgen::kTilesetColumns * S, rows * S);
  for (const auto& t : mapgen::kTiles) {
    const int i = mapgen::tileIndex(t.id);
    // Tiles fill the sheet row by row. Counter has index 10, so it lands in column 2 of row 1, at
    // pixel (128, 64).
    sheet.paste(tile(t.id), (i % mapgen::kTilesetColumns) * S, (i / mapgen::kTilesetColumns) * S);
  }
  return sheet;
}

// The world's walker, 12 frames of 51 x 64: 1 down, 2 right, 3 left, 4 up
// standing; 5-6 walking down, 7-8 up, 9-10 right, 11-12 left.
Canvas walkerFrame(char facing, int step) {
  Canvas c(51, 64);
  const Rgba skin{250, 210, 170, 255}, hair{90, 50, 30, 255}, shirt{220, 60, 60, 255}, trousers{50, 70, 150, 255},
      shoe{40, 30, 30, 255}, cap{230, 60, 50, 255};
  // Step 0 stands still, and steps 1 and 2 swing the limbs 5 pixels in opposite directions.
  const int swing = step == 0 ? 0 : (step == 1 ? 5 : -5);
  // legs
  if (facing == 'd' || facing == 'u') {
    // Seen from the front or back, a step shortens one leg from the top. With swing 5 this leg
    // starts at 49 and is 9 high, so it still ends at 58, under the shoe.
    c.fillRect(15, 44 + std::max(0, swing), 8, 14 - std::max(0, swing), trousers);
    c.fillRect(28, 44 + std::max(0, -swing), 8, 14 - std::max(0, -swing), trousers);
    c.fillRect(14, 56, 10, 6, shoe);
    c.fillRect(27, 56, 10, 6, shoe);
  } else {
    // From the side the two legs move apart by equal and opposite shifts. The shoe follows the
    // unshaded leg.
    c.fillRect(20 + swing, 44, 9, 14, trousers);
    c.fillRect(21 - swing, 44, 9, 14, shade(trousers, 0.8));
    c.fillRect(19 + swing, 56, 12, 6, shoe);
  }
  // body and arms
  fillRoundedRect(c, 12, 26, 27, 20, 5, shirt);
  if (facing == 'd' || facing == 'u') {
    // Integer division rounds towards zero, so 5 and -5 give 2 and -2, and the arms mirror each
    // other between the two steps.
    c.fillRect(7, 28 + swing / 2, 6, 14, shirt);
    c.fillRect(38, 28 - swing / 2, 6, 14, shirt);
  } else {
    // The arm swings against the unshaded leg, as in a natural walk.
    c.fillRect(22 - swing, 28, 7, 14, shade(shirt, 0.85));
  }
  // head
  c.fillEllipse(25.5, 16, 12, 12, skin);
  c.fillEllipse(25.5, 9, 13, 7, cap);
  if (facing == 'u') {
    // Seen from behind there is no face. The hair goes over the head and the lower part of the
    // cap.
    c.fillEllipse(25.5, 16, 12, 10, hair);
  } else if (facing == 'd') {
    c.fillRect(20, 15, 3, 4, Rgba{30, 30, 40, 255});
    c.fillRect(29, 15, 3, 4, Rgba{30, 30, 40, 255});
    c.fillRect(13, 10, 25, 3, shade(cap, 0.8));
  } else {
    // The side views share one drawing: eye and peak sit towards the walking direction and the
    // hair behind, so all three swap sides with the facing.
    const int eye = facing == 'r' ? 31 : 18;
    c.fillRect(eye, 15, 3, 4, Rgba{30, 30, 40, 255});
    c.fillRect(facing == 'r' ? 28 : 10, 10, 14, 3, shade(cap, 0.8));
    c.fillEllipse(facing == 'r' ? 17 : 34, 16, 5, 8, hair);
  }
  // Outlining comes last, so that it works on the finished figure and not on single parts.
  return outlined(c, Rgba{30, 24, 30, 255});
}

Canvas walkerSheet() {
  // The position in this table is the frame's column in the sheet, so the order is part of the
  // sheet's format. {'u', 1} has index 6, is frame 7 counted from 1, and is pasted at x 306.
  const struct {
    char facing;
    int step;
  } frames[12] = {{'d', 0}, {'r', 0}, {'l', 0}, {'u', 0}, {'d', 1}, {'d', 2},
                  {'u', 1}, {'u', 2}, {'r', 1}, {'r', 2}, {'l', 1}, {'l', 2}};
  Canvas sheet(51 * 12, 64);
  for (int i = 0; i < 12; ++i) sheet.paste(walkerFrame(frames[i].facing, frames[i].step), i * 51, 0);
  return sheet;
}

}  // namespace

void addWorldJobs(JobList& jobs) {
  // This one job writes two files, the picture and the tileset file that describes it, both built
  // from the same tile table.
  jobs.push_back({"map/worldTiles.png", [](const AssetTree& t) {
                    t.writePng("map/" + std::string(mapgen::kTilesetImage), tilesetPicture());
                    t.writeText("map/" + std::string(mapgen::kTilesetFile), mapgen::tilesetTsx());
                  }});
  jobs.push_back({"wendroSprite.png", [](const AssetTree& t) {
                    const Canvas sheet = walkerSheet();
                    AssetTree::expectSize("wendroSprite.png", sheet, 12 * 51, 64);
                    t.writePng("wendroSprite.png", sheet);
                  }});
  for (const auto& area : world::worldAreas) {
    const std::string file(area.mapFile);
    // area and file are copied into the job, since the loop variables no longer exist when it
    // runs.
    jobs.push_back({file, [area, file](const AssetTree& t) {
                      const std::string layoutPath = std::string(VOXA_MAP_LAYOUT_DIR) + "/" + std::string(area.area) + ".txt";
                      const auto layout = mapgen::parseLayout(mapgen::readFile(layoutPath), layoutPath);
                      // The layout names its own area in its title line. Comparing it with the
                      // table stops a layout saved under another area's file name before any map
                      // is written.
                      if (layout.area != area.area)
                        throw AssetError(layoutPath + " is the layout of \"" + layout.area + "\"");
                      t.writeText(file, mapgen::toTmx(layout));
                    }});
  }
}

}  // namespace assetgen
