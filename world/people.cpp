/*
 * Keeps the current area's inhabitants on the map and runs their talk and battles. The builders
 * clear a range of indices in worldPeople and refill it from the population table when their area
 * is the current one. A record has at most one frame poller, which compares the player's recorded
 * tile with the record's talk and sight tiles. Once something starts, the poller comes out, a
 * chain of timers, conversation and battle runs, and its end usually puts a poller back. A record
 * whose sprite is gone retires its poller on the next frame.
 */
#include "world/people.h"

#include <array>
#include <string_view>

#include "engine/display/display.h"
#include "pet/pet_screen.h"
#include "save/save_stores.h"
#include "species/sprite_builders.h"
#include "world/conversation.h"
#include "world/inhabitants.h"
#include "world/loc_save.h"
#include "world/world_tables.h"

namespace world {
namespace {

using namespace engine;

// The first value picks the store, as isBeaten reads it: false for the newSaveArray entries, true
// for the newNewSaveArray ones. The second is the entry's number.
constexpr BeatenFlag kCaveBossFlag{false, 28}, kMazeBossFlag{false, 29}, kTown3BossFlag{true, 20};
constexpr const char* kTrainingLine = " I have been trainging really hard.";

struct PopulationRow {
  // The key in worldPeople. It must lie within the range that its area's builder passes to
  // buildArea, or the row is not built; numbers without a row are skipped.
  int index;
  std::string_view area;
  PersonKind kind;
  std::string_view sheet;  // or a boss's species key
  int level;               // a boss's
  int x, y;
  // Gives both the resting pose and the direction of the sight line; a word that is not backward,
  // left or right counts as forward.
  std::string_view facing;
  std::string_view line;
  // What a trainer says once hasBattled is set; empty for persons and bosses.
  std::string_view afterLine;
  // Read for bosses only, where a set flag keeps the row off the map.
  BeatenFlag flag;
};

// Every inhabitant of the world. The lab's old man (24) gets his line at
// each load of the lab.
constexpr std::array<PopulationRow, 34> kPopulation{{
    {1, "route1", PersonKind::Trainer, "map/draco.png", 0, 51, 13, "right", "Let's Battle!!", "That was an Awesome Battle!", {}},
    {2, "route1", PersonKind::Trainer, "map/dudeSprite.png", 0, 49, 25, "backward", "Let's see who is stronger!?", "Well I guess it doesn't matter.", {}},
    {4, "route1", PersonKind::Trainer, "map/fighter.png", 0, 39, 4, "forward", kTrainingLine, "But I could train harder.", {}},
    {5, "route1", PersonKind::Trainer, "map/girl2Sprite.png", 0, 24, 6, "right", "I heard there were some Zindle terrorizing the next town.", "I think someone should do something about it.", {}},
    {6, "route1", PersonKind::Trainer, "map/grandpaSprite.png", 0, 26, 26, "left", "The mayor in the next Town said they need a Tamer.", "It only takes a second!", {}},
    {7, "route1", PersonKind::Trainer, "map/dudeSprite.png", 0, 8, 7, "backward", "Should I go help the next town?", "I don't know.", {}},
    {8, "route1", PersonKind::Trainer, "map/fatGuy.png", 0, 11, 5, "forward", "It's hard to get POWER 100!", "I can never do it", {}},
    {9, "maze", PersonKind::Trainer, "map/draco.png", 0, 39, 5, "forward", "This Maze is huge!", "Don't Get Lost!", {}},
    {10, "maze", PersonKind::Trainer, "map/fatGuy.png", 0, 2, 23, "right", "I don't think it's this way.", "In fact I know it's not.", {}},
    {11, "maze", PersonKind::Trainer, "map/dudeSprite.png", 0, 77, 58, "left", "I lost my glasses.", "I'm lost.", {}},
    {12, "maze", PersonKind::Trainer, "map/grandpaSprite.png", 0, 63, 26, "forward", "Battle Time!", "Until Next Time!", {}},
    {14, "maze", PersonKind::Trainer, "map/fighter.png", 0, 25, 63, "backward", "Where am I?", "I need out!", {}},
    {16, "maze", PersonKind::Trainer, "map/dudeSprite.png", 0, 29, 82, "left", "Where did all the time go?", "Have I really been here for 3 days?", {}},
    {18, "caveEnterance", PersonKind::Trainer, "map/draco.png", 0, 41, 14, "backward", "There is a Zindle in the Cave hurting the Town.", "I wish I could help..", {}},
    {19, "caveEnterance", PersonKind::Trainer, "map/girl2Sprite.png", 0, 40, 26, "forward", "The Cave wasn't here before.", "I think the Zindle made it.", {}},
    {20, "caveEnterance", PersonKind::Trainer, "map/grandpaSprite.png", 0, 20, 21, "left", "That Zindle in the Cave is really strong.", "What if the no one can beat him?", {}},
    {21, "cave", PersonKind::Boss, "brastok", 30, 20, 11, "forward", "You will Not Defeat Me!", "", kCaveBossFlag},
    {22, "maze", PersonKind::Boss, "frostlupe", 50, 41, 129, "forward", "I will not stop!", "", kMazeBossFlag},
    {24, "lab1", PersonKind::Person, "map/grandpaSprite.png", 0, 4, 3, "forward", "", "", {}},
    {25, "town2Building1", PersonKind::Person, "map/dudeSprite.png", 0, 3, 5, "right", "What do you think the mayor is going to do?", "", {}},
    {26, "town2Building1", PersonKind::Person, "map/draco.png", 0, 6, 5, "left", "I wonder that myself.", "", {}},
    {27, "town2Building1", PersonKind::Person, "map/draco.png", 0, 7, 5, "right", "Think anyone will step up against the Evil Zindle?", "", {}},
    {28, "town2Building1", PersonKind::Person, "map/grandpaSprite.png", 0, 10, 5, "left", "I hope so.", "", {}},
    {30, "startHouse", PersonKind::Person, "map/girl1Sprite.png", 0, 3, 4, "right", "All Children have to leave some day, they said so on TV.", "", {}},
    {39, "route3", PersonKind::Trainer, "map/draco.png", 0, 7, 33, "right", "Time For Battle!", "That was an Awesome Battle!", {}},
    {40, "route3", PersonKind::Trainer, "map/dudeSprite.png", 0, 8, 18, "forward", "VOXA-WORLD Is Awesome!", "I can be here all day!", {}},
    {41, "route3", PersonKind::Trainer, "map/fighter.png", 0, 4, 12, "left", kTrainingLine, "But I could train harder.", {}},
    {42, "route3", PersonKind::Trainer, "map/girl2Sprite.png", 0, 4, 6, "left", "Are You Talking To Me?", "I think someone should do something about it.", {}},
    {43, "route3", PersonKind::Trainer, "map/grandpaSprite.png", 0, 6, 5, "backward", "Nobody walks this road without a battle!", "It only takes a second!", {}},
    {44, "route3", PersonKind::Trainer, "map/dudeSprite.png", 0, 9, 5, "backward", "You Can't Handle The Truth!", "I don't know.", {}},
    {45, "town3House1", PersonKind::Person, "map/dudeSprite.png", 0, 2, 3, "right", "I Can't Believe This Is Happening!", "", {}},
    {46, "town3House1", PersonKind::Person, "map/grandpaSprite.png", 0, 8, 4, "forward", "I'M WORKING ON IT!", "", {}},
    {47, "town3House2", PersonKind::Person, "map/grandpaSprite.png", 0, 2, 4, "right", "Why Are The ZINDLE Turning Evil?", "", {}},
    {48, "town3", PersonKind::Boss, "zenithor", 85, 20, 19, "forward", "I am The Protector Of This Village!", "", kTown3BossFlag},
}};

// --- poses ---

struct PoseFrames {
  const char* name;
  // Two frame numbers per pose; the girl sheets hold the same poses at other numbers.
  std::array<int, 2> person, girl;
};
constexpr std::array<PoseFrames, 8> kPoses{{
    {"up", {5, 8}, {3, 10}},
    {"left", {6, 3}, {1, 4}},
    {"right", {7, 10}, {12, 9}},
    {"down", {4, 9}, {2, 11}},
    {"up stop", {5, 2}, {3, 6}},
    {"left stop", {6, 3}, {4, 1}},
    {"right stop", {7, 10}, {9, 12}},
    {"down stop", {4, 1}, {11, 5}},
}};

// Matched by the whole file name: a new girl sheet has to be added here, or it gets the person
// frames.
bool isGirlSheet(std::string_view sheet) { return sheet == "map/girl1Sprite.png" || sheet == "map/girl2Sprite.png"; }

// A person's stop pose plays once and rests; a trainer's keeps alternating.
std::vector<SequenceData> sequencesFor(std::string_view sheet, PersonKind kind) {
  std::vector<SequenceData> out;
  const bool girl = isGirlSheet(sheet);
  for (const auto& p : kPoses) {
    const auto& f = girl ? p.girl : p.person;
    const bool stop = std::string_view(p.name).ends_with(" stop");
    // The girl in startHouse is a Person facing right, so her "right stop" is frames 9 and 12,
    // shown once in 400 ms.
    out.push_back({p.name, {f[0], f[1]}, 400, stop && kind == PersonKind::Person ? 1 : 0});
  }
  return out;
}

// The fallback is down, as in stepOf, so that the pose and the sight line agree for any word.
std::string poseOfFacing(std::string_view facing) {
  if (facing == "backward") return "up stop";
  if (facing == "left") return "left stop";
  if (facing == "right") return "right stop";
  return "down stop";
}

// Turns the person towards the player. The numbers are places in neighboursOf plus one: 1 is the
// tile above, 2 right, 3 below, 4 left.
const char* poseOfTalkTile(int talkTile) {
  switch (talkTile) {
    case 1: return "up stop";
    case 2: return "right stop";
    case 3: return "down stop";
    default: return "left stop";
  }
}

// Rows grow downwards, so backward, seen from behind, is y - 1.
std::array<int, 2> stepOf(std::string_view facing) {
  if (facing == "backward") return {0, -1};
  if (facing == "left") return {-1, 0};
  if (facing == "right") return {1, 0};
  return {0, 1};
}

// The order up, right, down, left is fixed: talkTileOf returns the place in it and poseOfTalkTile
// turns that into a pose.
std::array<std::array<int, 2>, 4> neighboursOf(int x, int y) { return {{{x, y - 1}, {x + 1, y}, {x, y + 1}, {x - 1, y}}}; }

// --- the player ---

std::optional<std::array<int, 2>> playerTile() {
  // The position comes from the location record and not from the sprite, so the pollers see the
  // player where the record last put him.
  const auto& loc = locSave();
  if (!loc.is_object() || !loc.contains("x") || !loc.contains("y")) return std::nullopt;
  // Only JSON integers pass; a stored 12.0 counts as no position, and then nobody sees or hears
  // the player.
  if (!loc["x"].is_number_integer() || !loc["y"].is_number_integer()) return std::nullopt;
  return std::array<int, 2>{loc["x"].get<int>(), loc["y"].get<int>()};
}

// 1 to 4: the first talk tile the player stands on; 0 for none.
int talkTileOf(const WorldPerson& p) {
  const auto at = playerTile();
  if (!at) return 0;
  for (int i = 0; i < 4; ++i)
    if (p.talkTiles[static_cast<std::size_t>(i)] == *at) return i + 1;
  return 0;
}

// 1 to 5: how far down the sight line the player stands; 0 when not on it.
int sightDistanceOf(const WorldPerson& p) {
  const auto at = playerTile();
  if (!at) return 0;
  for (std::size_t i = 0; i < p.sightTiles.size(); ++i)
    if (p.sightTiles[i] == *at) return static_cast<int>(i) + 1;
  return 0;
}

// --- building ---

void placeWithBody(const std::shared_ptr<WorldPerson>& p, float scale) {
  WorldVisit& v = currentVisit();
  v.worldEngine->addSprite(p->sprite, {p->x, p->y, 1});
  // Without physics the person still stands on the map, only without a body to bump into.
  if (auto* physics = v.worldEngine->physics()) {
    physics::ShapeDef body{.bounce = 0};
    for (const auto& pt : kWalkerBody) body.polygon.push_back({pt.x, pt.y});
    // Made before the scale, so the body keeps the walker's size.
    physics->addBody(p->sprite, {.type = physics::BodyType::Static, .shapes = {body}, .isFixedRotation = true});
  }
  // Multiplied rather than set, so a scale that the sprite already carries is kept.
  p->sprite->xScale *= scale;
  p->sprite->yScale *= scale;
}

std::shared_ptr<WorldPerson> newRecord(PersonKind kind, int x, int y, const std::string& facing) {
  auto p = std::make_shared<WorldPerson>();
  p->kind = kind;
  p->x = x;
  p->y = y;
  p->facing = facing;
  p->talkTiles = neighboursOf(x, y);
  const auto step = stepOf(facing);
  // A trainer sees kSightLength tiles ahead, a boss only the one before it, and a person none,
  // which leaves the list empty.
  const int length = kind == PersonKind::Trainer ? kSightLength : kind == PersonKind::Boss ? 1 : 0;
  // Nearest first, since sightDistanceOf reads the distance from the position in the list. A
  // trainer at 51,13 facing right gets 52,13, then 53,13 and so on.
  for (int d = 1; d <= length; ++d) p->sightTiles.push_back({x + step[0] * d, y + step[1] * d});
  return p;
}

std::shared_ptr<Sprite> newPersonSprite(const std::string& sheet, PersonKind kind) {
  WorldVisit& v = currentVisit();
  auto imageSheet = newImageSheet(sheet, GridSheetLayout{66, 66, 12, 0, 0});
  return display::newSprite(v.screen.group(), imageSheet, sequencesFor(sheet, kind));
}

// --- pollers ---

using Poller = void (*)(std::shared_ptr<WorldPerson>);

// The listener shares ownership of the record, so the record lives on while it is polled, even
// after worldPeople has let go of it. Uninstall the old poller before installing another: only the
// last id is kept.
void install(const std::shared_ptr<WorldPerson>& p, Poller poller) {
  p->poller = currentVisit().scope().onEnterFrame([p, poller](const FrameEvent&) { poller(p); });
}

void uninstall(WorldPerson& p) {
  currentVisit().scope().removeListener(p.poller);
  p.poller = 0;
}

// The A that closed the box may still be held. A poller put back at once would take it for a new
// talk; the wait gives it time to be released.
void installLater(const std::shared_ptr<WorldPerson>& p, Poller poller) {
  currentVisit().scope().after(kRepollMs, [p, poller] { install(p, poller); });
}

void facePlayer(WorldPerson& p, int talkTile) {
  if (!p.sprite) return;
  p.sprite->setSequence(poseOfTalkTile(talkTile));
  p.sprite->play();
}

// Talk, give the controls back, listen again a second later.
void sayLine(const std::shared_ptr<WorldPerson>& p, const std::string& line, Poller poller) {
  conversationStep(line, CloseOn::A, [p, poller](CloseKey) {
    currentVisit().worldControlsEnabled = true;
    installLater(p, poller);
  });
}

// From 10 ms on, once a frame until no world battle runs.
void afterWorldBattle(std::function<void()> then) {
  WorldVisit& v = currentVisit();
  v.scope().after(10, [then = std::move(then)] {
    auto id = std::make_shared<ListenerId>(0);
    // The first try runs before any listener exists, while the id is still 0, so there is nothing
    // to remove. Only if the battle still runs does the same check become a frame listener.
    auto check = [id, then] {
      if (worldRun().worldBattleActive) return false;
      if (*id) currentVisit().scope().removeListener(*id);
      then();
      return true;
    };
    if (check()) return;
    *id = currentVisit().scope().onEnterFrame([check](const FrameEvent&) { check(); });
  });
}

// The mark over the sprite as a plain picture, up and left of it.
ObjectPtr showMarkOver(const WorldPerson& p) {
  WorldVisit& v = currentVisit();
  // In the sprite's own parent the two share coordinates, so the offsets below can be taken
  // straight from the sprite's x and y.
  auto parent = p.sprite->parent();
  auto mark = v.scope().own(display::newImageRect(parent ? parent : v.screen.group(), kMarkImage, kMarkWidth, kMarkHeight));
  mark->name = "worldMark";
  mark->x = p.sprite->x - 0.6f * p.sprite->contentWidth();
  mark->y = p.sprite->y - 0.8f * p.sprite->contentHeight();
  return mark;
}

// Declared ahead because the talk and battle chains name these pollers to put them back.
void onPersonFrame(std::shared_ptr<WorldPerson> p);
void onTrainerFrame(std::shared_ptr<WorldPerson> p);
void onBossFrame(std::shared_ptr<WorldPerson> p);

// Takes the record by value: uninstall can drop the listener that holds it, and this copy keeps it
// alive to the end of the call.
void onPersonFrame(std::shared_ptr<WorldPerson> p) {
  if (!p->sprite) return uninstall(*p);
  const int talk = talkTileOf(*p);
  if (!talk || !currentVisit().aPressed) return;
  // Comes out before the box opens: A is still held, and a poller left in would open another box
  // on the next frame.
  uninstall(*p);
  facePlayer(*p, talk);
  sayLine(p, p->line, onPersonFrame);
}

// Runs line, battle and wait in turn, then calls the continuation kRepollMs after the battle has
// ended. The caller must have taken its poller out and set npcLock, which is released here when
// the line closes.
void trainerBattle(const std::shared_ptr<WorldPerson>& p, std::function<void()> then) {
  conversationStep(p->line, CloseOn::A, [then = std::move(then)](CloseKey) {
    currentVisit().npcLock = false;
    startWorldBattle();
    afterWorldBattle([then] { currentVisit().scope().after(kRepollMs, then); });
  });
}

void spot(const std::shared_ptr<WorldPerson>& p, int distance) {
  WorldVisit& v = currentVisit();
  uninstall(*p);
  // Set as the mark appears, before the battle, so this trainer is not set off by sight a second
  // time, however the battle ends.
  p->hasBattled = true;
  // Has a value here: the distance that led to this call was found from the same record in the
  // same frame.
  const auto at = *playerTile();
  const auto back = stepOf(p->facing);
  // One tile short of the player on the sight line. A trainer at 51,13 facing right who sees the
  // player at 53,13 goes to 52,13; at distance 1 he stays on his own tile.
  p->approachTile = {at[0] - back[0], at[1] - back[1]};
  v.npcLock = true;
  auto mark = v.scope().own(display::newImageRect(v.screen.group(), kMarkImage, kMarkWidth, kMarkHeight));
  mark->name = "worldMark";
  if (v.worldEngine->addSprite(mark, {p->x, p->y - 1, 1})) mark->toFront();
  v.scope().after(kMarkMs, [p, mark, distance] {
    WorldVisit& v = currentVisit();
    v.worldEngine->removeSprite(mark, true);
    if (!p->sprite) return;
    v.worldEngine->moveSprite(p->sprite, p->approachTile[0], p->approachTile[1], kSlidePerTileMs * distance);
    // Waits for the slide and one tile's time more: at distance 3 the slide is given three units
    // and the line opens after the fourth.
    v.scope().after(kSlidePerTileMs * distance + kSlidePerTileMs, [p] {
      trainerBattle(p, [p] {
        // The trainer stays where he slid to, so the talk tiles move with him. The sight tiles
        // keep their old place, but hasBattled already rules them out.
        p->talkTiles = neighboursOf(p->approachTile[0], p->approachTile[1]);
        install(p, onTrainerFrame);
      });
    });
  });
}

// The battle that the player starts with A. The trainer does not move, so his talk tiles stay as
// they are; the caller has already taken the poller out and turned him to the player.
void challenge(const std::shared_ptr<WorldPerson>& p) {
  WorldVisit& v = currentVisit();
  p->hasBattled = true;
  v.npcLock = true;
  auto mark = showMarkOver(*p);
  v.scope().after(kMarkMs, [p, mark] {
    display::remove(mark);
    trainerBattle(p, [p] { install(p, onTrainerFrame); });
  });
}

void onTrainerFrame(std::shared_ptr<WorldPerson> p) {
  if (!p->sprite) return uninstall(*p);
  // Sight comes before talk and needs no A. The tile right ahead is in both lists, and until the
  // first battle it counts as sight.
  if (const int d = sightDistanceOf(*p); d && !p->hasBattled) return spot(p, d);
  const int talk = talkTileOf(*p);
  if (!talk || !currentVisit().aPressed) return;
  uninstall(*p);
  facePlayer(*p, talk);
  if (!p->hasBattled) return challenge(p);
  sayLine(p, p->afterLine, onTrainerFrame);
}

void writeBeaten(const WorldPerson& p) {
  // bossBattle calls this twice for one win, at the win and again when the boss leaves; the second
  // call ends here.
  if (isBeaten(p.beatenFlag)) return;
  if (p.beatenFlag.general) save::setNewNewSaveArray(p.beatenFlag.entry, true);
  else save::setNewSaveArray(p.beatenFlag.entry, true);
  if (p.speciesKey == "zenithor") save::setSaveArray("time2", "zenithor");
}

void bossBattle(const std::shared_ptr<WorldPerson>& p) {
  conversationStep(p->line, CloseOn::A, [p](CloseKey) {
    currentVisit().npcLock = false;
    // The win is kept the moment it happens; the boss leaves a second after the battle.
    startWorldBattle(p->speciesKey, p->level, [p] { writeBeaten(*p); });
    afterWorldBattle([p] {
      currentVisit().scope().after(kRepollMs, [p] {
        WorldVisit& v = currentVisit();
        // Without a win the boss stays on the map and its poller goes back.
        if (!v.worldBattleWon) return install(p, onBossFrame);
        if (p->sprite) {
          // Taken from the engine first, while the pointer is still good; the reset then empties
          // it. No poller goes back in, as there is nobody left to poll for.
          v.worldEngine->removeSprite(p->sprite, true);
          display::removeAndReset(p->sprite);
        }
        writeBeaten(*p);
        if (p->speciesKey == "zenithor") pet::showMessage(kTown3BossAlert);
      });
    });
  });
}

// The opening of a boss's battle. slide is true when the player stepped into its sight and false
// when he pressed A beside it.
void bossMark(const std::shared_ptr<WorldPerson>& p, bool slide) {
  WorldVisit& v = currentVisit();
  uninstall(*p);
  p->hasBattled = true;
  // The boss's own tile, so its slide ends where it began.
  p->approachTile = {p->x, p->y};
  v.npcLock = true;
  auto mark = showMarkOver(*p);
  v.scope().after(kMarkMs, [p, mark, slide] {
    display::remove(mark);
    if (!slide) return bossBattle(p);
    WorldVisit& v = currentVisit();
    if (p->sprite) v.worldEngine->moveSprite(p->sprite, p->approachTile[0], p->approachTile[1], kSlidePerTileMs);
    // Two units, the same wait that a trainer's spot gives at distance 1.
    v.scope().after(2 * kSlidePerTileMs, [p] { bossBattle(p); });
  });
}

void onBossFrame(std::shared_ptr<WorldPerson> p) {
  if (!p->sprite) return uninstall(*p);
  // The flag is not cleared while the record lives, so a boss opens one battle for each time its
  // area is built.
  if (p->hasBattled) return;
  // The sight list has a single tile, so 1 is the only hit. Stepping on it is enough; the other
  // three neighbours need A.
  if (sightDistanceOf(*p) == 1) return bossMark(p, true);
  if (talkTileOf(*p) && currentVisit().aPressed) bossMark(p, false);
}

// --- the builders ---

std::string labLine() {
  // Both bosses must be beaten; with one of them left the old man keeps his first line.
  const bool bothBeaten = isBeaten(kCaveBossFlag) && isBeaten(kMazeBossFlag);
  return bothBeaten ? kLabLineAfter : kLabLineBefore;
}

void buildRow(const PopulationRow& r) {
  WorldVisit& v = currentVisit();
  std::shared_ptr<WorldPerson> p;
  const std::string sheet(r.sheet), facing(r.facing), line(r.line), after(r.afterLine);
  switch (r.kind) {
    case PersonKind::Person: p = createPerson(sheet, r.x, r.y, facing, r.index == 24 ? labLine() : line); break;
    case PersonKind::Trainer: p = createTrainer(sheet, r.x, r.y, facing, line, after); break;
    case PersonKind::Boss:
      // Leaves the index without a new record. An older one may still be there, but buildArea has
      // just taken its sprite away.
      if (isBeaten(r.flag)) return;
      p = createBossTrainer(sheet, r.level, r.x, r.y, facing, line, r.flag);
      break;
  }
  v.worldPeople[r.index] = p;
}

// The builder of one area's inhabitants with indices first to last: builds
// them in their area, takes them off the map elsewhere.
void buildArea(std::string_view area, int first, int last) {
  WorldVisit& v = currentVisit();
  // Clears the range even when the area is the current one, so loading the same area again does
  // not put its people there twice.
  for (int index = first; index <= last; ++index) removePerson(index);
  if (v.currentArea != area) return;
  for (const auto& r : kPopulation)
    if (r.area == area && r.index >= first && r.index <= last) buildRow(r);
}

// The ranges below must not overlap, since each builder first clears its own. The maze shows why:
// its trainers use 9 to 17 and its boss 22, so building the boss leaves the trainers standing.
void createStartHousePeople() { buildArea("startHouse", 30, 30); }
void createLabPeople() { buildArea("lab1", 24, 24); }
void createTown2Building1People() { buildArea("town2Building1", 25, 28); }
void createTown3House1People() { buildArea("town3House1", 45, 46); }
void createTown3House2People() { buildArea("town3House2", 47, 47); }
void createTrainersRoute3() { buildArea("route3", 39, 44); }
void createTrainersRoute1() { buildArea("route1", 1, 8); }
void createTrainerMaze() { buildArea("maze", 9, 17); }
void createTrainersCaveEnterance() { buildArea("caveEnterance", 18, 20); }
void createCaveBoss() { buildArea("cave", 21, 21); }
void createMazeBoss() { buildArea("maze", 22, 22); }
void createTown3Boss() { buildArea("town3", 48, 48); }

}  // namespace

bool isBeaten(BeatenFlag flag) {
  const auto value = flag.general ? save::getNewNewSaveArray(flag.entry) : save::getNewSaveArray(flag.entry);
  // Only a stored true counts; false, nothing or a number such as 1 means not beaten.
  return value == true;
}

std::shared_ptr<WorldPerson> createPerson(const std::string& sheet, int x, int y, const std::string& facing,
                                          const std::string& line) {
  auto p = newRecord(PersonKind::Person, x, y, facing);
  p->line = line;
  p->sprite = newPersonSprite(sheet, PersonKind::Person);
  placeWithBody(p, 0.8f);
  p->sprite->setSequence(poseOfFacing(facing));
  p->sprite->play();
  // Installed last: a poll that found no sprite would retire the poller at once.
  install(p, onPersonFrame);
  return p;
}

std::shared_ptr<WorldPerson> createTrainer(const std::string& sheet, int x, int y, const std::string& facing,
                                           const std::string& battleLine, const std::string& afterLine) {
  auto p = newRecord(PersonKind::Trainer, x, y, facing);
  // Said before the first battle, whether he spots the player or is spoken to; from then on talk
  // gives afterLine.
  p->line = battleLine;
  p->afterLine = afterLine;
  p->sprite = newPersonSprite(sheet, PersonKind::Trainer);
  placeWithBody(p, 0.8f);
  p->sprite->setSequence(poseOfFacing(facing));
  p->sprite->play();
  install(p, onTrainerFrame);
  return p;
}

std::shared_ptr<WorldPerson> createBossTrainer(const std::string& speciesKey, int level, int x, int y,
                                               const std::string& facing, const std::string& battleLine,
                                               BeatenFlag beatenFlag) {
  auto p = newRecord(PersonKind::Boss, x, y, facing);
  p->line = battleLine;
  // Kept with the level and the flag because the battle starts long after this call and reads them
  // from the record.
  p->speciesKey = speciesKey;
  p->level = level;
  p->beatenFlag = beatenFlag;
  p->sprite = species::newSpeciesSprite(speciesKey, 0, 0, 0.4f, 0.4f);
  p->sprite->setSequence("standing");
  p->sprite->play();
  // The zenithor boss is drawn at 0.8 x 1.7 = 1.36 of its built size, the others at 0.8.
  placeWithBody(p, speciesKey == "zenithor" ? 0.8f * 1.7f : 0.8f);
  install(p, onBossFrame);
  return p;
}

// Safe to repeat on each map change: a builder whose area is not the current one only clears its
// range.
void createAllPeople() {
  createStartHousePeople();
  createLabPeople();
  createTown2Building1People();
  createTown3House1People();
  createTown3House2People();
}

void createAllTrainers() {
  createTrainersRoute3();
  createTrainersRoute1();
  createTrainerMaze();
  createTrainersCaveEnterance();
  createCaveBoss();
  createMazeBoss();
  createTown3Boss();
}

void removePerson(int index) {
  WorldVisit& v = currentVisit();
  auto it = v.worldPeople.find(index);
  // An index without a record, or one already cleared, is passed over, so a range may hold gaps.
  if (it == v.worldPeople.end() || !it->second || !it->second->sprite) return;
  if (v.worldEngine) v.worldEngine->removeSprite(it->second->sprite, true);
  // The record stays in worldPeople with an empty sprite, which is the sign its poller looks for
  // to take itself out.
  display::removeAndReset(it->second->sprite);
}

}  // namespace world
