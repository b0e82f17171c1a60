// Each kind's sight and talk rules on a small open map of our own: one
// inhabitant at (5, 2) looking down the map, the player on one tile, with A
// held or not. A person talks only to a player beside it who holds A; a
// trainer spots a player up to five tiles ahead and challenges one who
// talks to it; a boss sees only the tile in front of it.
#include <string>

#include "engine/tilemap/tmx.h"
#include "tests/world/world_fixture.h"
#include "world/dialog.h"
#include "world/people.h"

namespace worldtest {
namespace {

using world::PersonKind;
using world::Tile;

constexpr Tile kHome{5, 2};

engine::tilemap::MapData smallOpenMap() {
  engine::tilemap::MapData m;
  m.path = "map/smallOpenMap.tmx";
  m.width = m.height = 9;
  m.tileWidth = m.tileHeight = 64;
  engine::tilemap::Layer ground;
  ground.name = "ground";
  ground.gids.assign(static_cast<std::size_t>(m.width * m.height), 0);
  m.layers.push_back(ground);
  return m;
}

class SmallMapPeopleTest : public WorldTest {
 protected:
  // A visit whose map is the small one, the player on `at`, the inhabitant home.
  std::shared_ptr<world::WorldPerson> standOn(Tile at, PersonKind kind) {
    if (world::visit()) world::teardownWorld();
    saveLocation({{"location", "town2Mart"}, {"x", 4}, {"y", 9}});  // no inhabitants
    enter();
    advanceFrames(1);
    v().worldEngine->removeSprite(v().playerSprite, true);
    v().playerSprite.reset();
    v().worldMap = v().worldEngine->loadMap(smallOpenMap());
    EXPECT_TRUE(v().worldMap) << v().worldEngine->lastError();
    world::placePlayer(at);
    switch (kind) {
      case PersonKind::Person: return world::createPerson("map/girl1Sprite.png", kHome.x, kHome.y, "forward", "Hi!");
      case PersonKind::Trainer:
        return world::createTrainer("map/fighter.png", kHome.x, kHome.y, "forward", "Fight!", "Good fight.");
      case PersonKind::Boss:
        return world::createBossTrainer("brastok", 30, kHome.x, kHome.y, "forward", "Grr!", {false, 28});
    }
    return nullptr;
  }
  static int countNamed(const std::string& name) {
    int n = 0;
    for (const auto& child : v().screen.group()->children()) n += child->name == name && !child->isRemoved();
    for (const auto& layerChild : v().worldEngine->mapGroup()->children())
      if (auto g = std::dynamic_pointer_cast<engine::Group>(layerChild))
        for (const auto& c : g->children()) n += c->name == name && !c->isRemoved();
    return n;
  }
};

TEST_F(SmallMapPeopleTest, EachKindsSightAndTalkRules) {
  enum class Seen { Nothing, Talk, Mark };
  const struct {
    PersonKind kind;
    Tile at;
    bool holdA;
    Seen seen;
  } cases[] = {
      // a person: beside it (any side) with A, nothing else
      {PersonKind::Person, {5, 3}, false, Seen::Nothing},
      {PersonKind::Person, {5, 3}, true, Seen::Talk},
      {PersonKind::Person, {6, 2}, true, Seen::Talk},
      {PersonKind::Person, {5, 1}, true, Seen::Talk},
      {PersonKind::Person, {5, 4}, true, Seen::Nothing},
      {PersonKind::Person, {6, 3}, true, Seen::Nothing},  // corners are not beside
      // a trainer: five tiles of sight ahead; beside it, A challenges
      {PersonKind::Trainer, {5, 3}, false, Seen::Mark},
      {PersonKind::Trainer, {5, 7}, false, Seen::Mark},
      {PersonKind::Trainer, {5, 8}, false, Seen::Nothing},
      {PersonKind::Trainer, {6, 2}, false, Seen::Nothing},
      {PersonKind::Trainer, {6, 2}, true, Seen::Mark},
      {PersonKind::Trainer, {5, 1}, false, Seen::Nothing},  // behind it
      {PersonKind::Trainer, {6, 4}, false, Seen::Nothing},
      // a boss: the one tile in front; beside it, A
      {PersonKind::Boss, {5, 3}, false, Seen::Mark},
      {PersonKind::Boss, {5, 4}, false, Seen::Nothing},
      {PersonKind::Boss, {4, 2}, false, Seen::Nothing},
      {PersonKind::Boss, {4, 2}, true, Seen::Mark},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " at " << c.at.x << "," << c.at.y
                                    << (c.holdA ? " with A" : ""));
    auto p = standOn(c.at, c.kind);
    ASSERT_TRUE(p && p->sprite);
    ASSERT_EQ(tile(), c.at);
    if (c.holdA) press(v().aButton);
    advanceFrames(2);
    const bool mark = countNamed("worldMark") == 1 && v().npcLock;
    const bool talk = v().dialogState.pop && world::dialogShownText().substr(0, 1) == "H";
    EXPECT_EQ(mark, c.seen == Seen::Mark);
    EXPECT_EQ(talk, c.seen == Seen::Talk);  // the box types its first letter
    if (c.seen == Seen::Nothing) {
      EXPECT_FALSE(v().dialogState.pop);
    }
    if (c.holdA) release(v().aButton);
  }
  world::teardownWorld();
}

}  // namespace
}  // namespace worldtest
