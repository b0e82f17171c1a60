/*
 * Runs the food counter as a chain: greeting, panel, thanks. The greeting's box turns the world
 * controls off, and they stay off until the chain ends, while the panel polls the held flags of
 * the arrows, A and B itself. Both rows share one index across the labels, the store entries and
 * the row heights. The panel's state lives in a Counter that its frame listener keeps alive.
 */
#include "world/mart.h"

#include <memory>
#include <string>

#include "engine/display/display.h"
#include "pet/pet_screen_state.h"
#include "save/save_stores.h"
#include "world/conversation.h"
#include "world/visit_state.h"

namespace world {
namespace {

using namespace engine;

struct Counter {
  GroupPtr group;
  std::shared_ptr<Polygon> pointer;
  std::array<std::shared_ptr<Text>, 2> countLabels;  // apple, pizza
  int row = 0;                                       // 0 apple, 1 pizza
};

// Indexed by Counter::row, so both arrays must keep the order apple, pizza.
constexpr std::array<int, 2> kEntries{kMartAppleEntry, kMartPizzaEntry};
constexpr std::array<float, 2> kRowY{-45, 45};

// Shows 3.0 as "3"; a fraction such as 2.5 takes the long form "2.500000".
std::string countText(double count) {
  const auto whole = static_cast<long long>(count);
  return static_cast<double>(whole) == count ? std::to_string(whole) : std::to_string(count);
}

// A count never set (false, or nothing) becomes 0 in the store.
void settleCount(int entry) {
  const auto value = save::getNewSaveArray(entry);
  if (value.is_null() || value == false) save::setNewSaveArray(entry, 0);
}

void takeOne(Counter& c) {
  const int entry = kEntries[static_cast<std::size_t>(c.row)];
  const double count = martCount(entry);
  // Tested before adding: 9 becomes 10, and 10 is refused.
  if (count >= kMartMaxCount) return;
  const double next = count + 1;
  // The count was read as a double. A whole result goes back as an integer, so 4 is followed by 5
  // in the store and not by 5.0.
  if (static_cast<double>(static_cast<long long>(next)) == next)
    save::setNewSaveArray(entry, static_cast<long long>(next));
  else
    save::setNewSaveArray(entry, next);
  c.countLabels[static_cast<std::size_t>(c.row)]->setText(countText(next));
}

void onMartFrame(const std::shared_ptr<Counter>& c, const std::shared_ptr<ListenerId>& id) {
  WorldVisit& v = currentVisit();
  // The row stops at either end, and down wins when both are held.
  if (v.upHeld) c->row = 0;
  if (v.downHeld) c->row = 1;
  c->pointer->y = kRowY[static_cast<std::size_t>(c->row)];
  if (v.aPressed) {
    // Counts the frames on which A is held, and only the one that makes it 1 takes food, so
    // holding A does not empty the counter.
    ++v.aPressCount;
    if (v.aPressCount == 1) takeOne(*c);
  }
  if (v.bPressed) {
    // Both arguments refer to the listener's own captures, which may go with its removal; the
    // copies outlast it.
    const auto self = id;
    const auto counter = c;
    v.scope().removeListener(*self);
    display::remove(counter->group);
    conversationStep(kMartThanks, CloseOn::AOrB, [](CloseKey) { currentVisit().worldControlsEnabled = true; });
  }
}

}  // namespace

double martCount(int entry) {
  const auto value = save::getNewSaveArray(entry);
  return value.is_number() ? value.get<double>() : 0;
}

void martGreeting() {
  conversationStep(kMartGreeting, CloseOn::AOrB, [](CloseKey key) {
    if (key == CloseKey::A) {
      showMartCounter();
      // No controls yet: the panel is open, and the thanks at its end gives them back.
      return;
    }
    currentVisit().worldControlsEnabled = true;
  });
}

GroupPtr showMartCounter() {
  WorldVisit& v = currentVisit();
  for (int entry : kEntries) settleCount(entry);
  const float w = display::contentWidth();
  auto c = std::make_shared<Counter>();
  c->group = v.scope().own(display::newGroup(v.screen.group()));
  c->group->name = kMartCounterName;
  auto back = display::newRoundedRect(c->group, 0, 0, w - 30, 200, 10);
  back->setFillColor(Fill::solid(worldStyle.popBG));
  back->strokeColor = worldStyle.popLine;
  back->strokeWidth = 3;
  const std::array<const char*, 2> names{"apple", "pizza"};
  for (std::size_t i = 0; i < 2; ++i) {
    display::newText({.parent = c->group, .text = names[i], .x = 0, .y = kRowY[i], .font = pet::gameFont,
                      .fontSize = 40, .color = worldStyle.text});
    c->countLabels[i] = display::newText({.parent = c->group, .text = countText(martCount(kEntries[i])),
                                          .x = -130, .y = kRowY[i], .font = pet::gameFont, .fontSize = 30,
                                          .color = worldStyle.text});
    c->countLabels[i]->name = std::string("worldMartCount") + names[i];
  }
  // -(w - 30) / 2 is the panel's left edge, so the pointer sits 40 inside it: at x = -265 for a
  // width of 640.
  c->pointer = display::newPolygon(c->group, -(w - 30) / 2 + 40, kRowY[0], {{-15, -15}, {-15, 15}, {15, 0}});
  c->pointer->setFillColor(Fill::solid(worldStyle.line));
  c->pointer->name = "worldMartPointer";
  c->group->x = w * 0.5f;
  c->group->y = display::contentHeight() * 0.65f;
  c->group->toFront();
  auto id = std::make_shared<ListenerId>(0);
  *id = v.scope().onEnterFrame([c, id](const FrameEvent&) { onMartFrame(c, id); });
  return c->group;
}

}  // namespace world
