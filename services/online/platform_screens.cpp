/*
 * Draws the picker, the inbox and the leaderboard from two shared pieces, a dark panel and a
 * tappable box, all tied to one scope per screen. A tap on a closing button closes the scope first
 * and then calls the caller's function, so the caller may open another screen from it. The picker
 * polls its player list every frame and rebuilds rows only on a change. The leaderboard is instead
 * filled from outside through the two functions it returns, which do nothing once the screen is
 * closed.
 */
#include "services/online/platform_screens.h"

#include <memory>

#include "engine/display/display.h"
#include "services/online/jid.h"

namespace services::online {
namespace {

constexpr float kTitleY = 140, kFirstRowY = 250, kRowStep = 80, kRowWidth = 520, kRowHeight = 64;
constexpr float kTitleSize = 44, kRowSize = 30;
constexpr std::size_t kMaxRows = 10;
constexpr std::size_t kShownNameBytes = 24;

// Counted up from the bottom edge, so the button keeps its distance from it at any content height.
float buttonY() { return engine::display::contentHeight() - 160; }

// A full-screen dark panel with a title, on the overlay; everything in `scope`.
engine::GroupPtr panel(const engine::Scope& scope, const char* name, const std::string& title) {
  // The scope owns the group, and whatever is drawn later is parented to it, so closing the scope
  // takes the whole panel down.
  auto group = scope.own(engine::display::newGroup(engine::display::overlay()));
  group->name = name;
  auto back = engine::display::newRect(group, engine::display::contentCenterX(), engine::display::contentCenterY(),
                                       engine::display::contentWidth(), engine::display::actualContentHeight());
  back->setFillColor(0.02f, 0.05f, 0.12f, 0.94f);
  // The panel takes every touch, so nothing under it reacts.
  scope.onTouch(back, [](const engine::TouchEvent&) { return true; });
  engine::display::newText({.parent = group, .text = title, .x = engine::display::contentCenterX(), .y = kTitleY,
                            .fontSize = kTitleSize, .align = engine::TextAlign::Center});
  return group;
}

// A row or button: an outlined box with a centred text, tapped as one.
engine::ObjectPtr box(const engine::Scope& scope, const engine::GroupPtr& parent, const std::string& text, float y,
                      float width, bool filled, std::function<void()> tapped) {
  auto rect = engine::display::newRoundedRect(parent, engine::display::contentCenterX(), y, width, kRowHeight, 10);
  // The fainter fill marks list entries, the solid one the fixed buttons.
  rect->setFillColor(0, 95.0f / 255, 203.0f / 255, filled ? 1.0f : 0.35f);
  rect->strokeWidth = 3;
  rect->setStrokeColor(1, 1, 1);
  auto label = engine::display::newText({.parent = parent, .text = text, .x = engine::display::contentCenterX(), .y = y,
                                         .fontSize = kRowSize, .align = engine::TextAlign::Center});
  label->name = text;
  // With a null `tapped` no handler is set and the box only shows its text, as the inbox rows do.
  if (tapped) {
    scope.onTap(rect, [tapped](const engine::TapEvent&) {
      tapped();
      return true;
    });
  }
  return rect;
}

// The cut counts bytes, not characters, and the dots come on top: a 30-byte ASCII name becomes 24
// bytes plus "...", 27 in all, while one of exactly 24 stays as it is.
std::string shown(const std::string& name) {
  const std::string cut = cutUtf8(name, kShownNameBytes);
  return cut.size() < name.size() ? cut + "..." : cut;
}

}  // namespace

engine::Scope openPlayerPicker(std::function<std::vector<OnlinePlayer>()> players,
                               std::function<void(const PickerChoice&)> chosen) {
  engine::Scope scope = engine::Scope::open();
  auto group = panel(scope, kPickerName, "Select Player");
  // A choice closes the picker first, then reports (once).
  auto choose = [scope, chosen](PickerChoice choice) {
    // `scope` and `chosen` are copied to locals before closing, because close() may destroy the
    // handler this closure lives in, and its captures with it. The report comes last, when the
    // picker is already gone.
    engine::Scope keep = scope;
    auto report = chosen;
    keep.close();
    if (report) report(choice);
  };
  box(scope, group, "Automatch", kFirstRowY, kRowWidth, true, [choose] { choose({PickerChoice::Kind::Automatch, {}}); });
  box(scope, group, "Back", buttonY(), 240, true, [choose] { choose({PickerChoice::Kind::Back, {}}); });

  // The rows of players, built again whenever the list changes.
  auto rows = std::make_shared<engine::Scope>();
  // What the rows on screen were built from. It is shared, like `rows`, because `refresh` is
  // copied into the frame handler and both copies must see the same state.
  auto listed = std::make_shared<std::vector<std::string>>();
  auto refresh = [scope, group, players, choose, rows, listed] {
    std::vector<OnlinePlayer> now = players ? players() : std::vector<OnlinePlayer>{};
    // Cut before comparing, so a change beyond the tenth player causes no rebuild.
    if (now.size() > kMaxRows) now.resize(kMaxRows);
    std::vector<std::string> ids;
    // The name is part of the key, so a player who only changes nickname gets a new row too.
    for (const auto& p : now) ids.push_back(p.playerId + "\n" + p.name);
    // The test of `*rows` matters on the first run: with nobody online both lists are empty and
    // equal, yet the "No other players online" text still has to be drawn.
    if (ids == *listed && *rows) return;
    *listed = ids;
    // Old rows and their tap handlers go together, as both belong to this inner scope. The
    // replacement is a child of the picker's scope, so closing the picker ends it as well.
    rows->close();
    *rows = scope.child();
    auto rowGroup = rows->own(engine::display::newGroup(group));
    if (now.empty()) {
      engine::display::newText({.parent = rowGroup, .text = "No other players online",
                                .x = engine::display::contentCenterX(), .y = kFirstRowY + kRowStep,
                                .fontSize = kRowSize, .align = engine::TextAlign::Center});
    }
    for (std::size_t i = 0; i < now.size(); ++i) {
      // Copied for the tap handler, which outlives `now`.
      const std::string id = now[i].playerId;
      const std::string label = now[i].name.empty() ? localOf(id) : shown(now[i].name);
      // The Automatch row holds the first place at 250, so player 0 sits one step lower at 330 and
      // player 1 at 410.
      box(*rows, rowGroup, label, kFirstRowY + kRowStep * static_cast<float>(i + 1), kRowWidth, false,
          [choose, id] { choose({PickerChoice::Kind::Player, id}); });
    }
  };
  // Run once at once, so the rows are there before the first frame event.
  refresh();
  scope.onEnterFrame([refresh](const engine::FrameEvent&) { refresh(); });
  return scope;
}

engine::Scope openInvitationInbox(const std::vector<InboxEntry>& invitations, std::function<void()> closed) {
  engine::Scope scope = engine::Scope::open();
  auto group = panel(scope, kInboxName, "Invitations");
  if (invitations.empty()) {
    engine::display::newText({.parent = group, .text = "No invitations", .x = engine::display::contentCenterX(),
                              .y = kFirstRowY, .fontSize = kRowSize, .align = engine::TextAlign::Center});
  }
  // Entries past the tenth are not shown, and nothing tells the player so.
  for (std::size_t i = 0; i < invitations.size() && i < kMaxRows; ++i) {
    const std::string sender = invitations[i].senderName.empty() ? "a player" : shown(invitations[i].senderName);
    box(scope, group, "From " + sender, kFirstRowY + kRowStep * static_cast<float>(i), kRowWidth, false, nullptr);
  }
  box(scope, group, "Close", buttonY(), 240, true, [scope, closed] {
    // Locals again, for the reason given in the picker: the closure may not survive close().
    engine::Scope keep = scope;
    auto report = closed;
    keep.close();
    if (report) report();
  });
  return scope;
}

LeaderboardScreen openLeaderboard(std::function<void()> closed) {
  LeaderboardScreen screen;
  screen.scope = engine::Scope::open();
  engine::Scope scope = screen.scope;
  auto group = panel(scope, kLeaderboardName, "Leader Board");
  auto status = engine::display::newText({.parent = group, .text = "Loading...", .x = engine::display::contentCenterX(),
                                          .y = kFirstRowY, .fontSize = kRowSize, .align = engine::TextAlign::Center});
  box(scope, group, "Close", buttonY(), 240, true, [scope, closed] {
    engine::Scope keep = scope;
    auto report = closed;
    keep.close();
    if (report) report();
  });
  // Weak pointers, so a caller that keeps the returned functions does not keep the closed screen's
  // objects alive.
  std::weak_ptr<engine::Group> weakGroup = group;
  std::weak_ptr<engine::Text> weakStatus = status;
  screen.setRows = [scope, weakGroup, weakStatus](const std::vector<BoardEntry>& rows) {
    auto g = weakGroup.lock();
    auto s = weakStatus.lock();
    // A board reply can arrive after the player has closed the screen. It is then ignored, without
    // touching objects that are gone.
    if (!scope.isOpen() || !g || !s) return;
    // The status line sits where the first row goes, so it is blanked when there are rows to draw.
    s->setText(rows.empty() ? "No scores yet" : "");
    for (std::size_t i = 0; i < rows.size() && i < kMaxRows; ++i) {
      const float y = kFirstRowY + kRowStep * static_cast<float>(i);
      const std::string name = rows[i].name.empty() ? localOf(rows[i].playerId) : shown(rows[i].name);
      // Rank and name are pinned by their left edge at 80, the score below by its right edge at 80
      // from the other side, so both columns line up whatever the text length.
      engine::display::newText({.parent = g, .text = std::to_string(i + 1) + ". " + name, .x = 80, .y = y,
                                .fontSize = kRowSize, .align = engine::TextAlign::Left})
          ->anchorX = 0;
      engine::display::newText({.parent = g, .text = std::to_string(rows[i].score),
                                .x = engine::display::contentWidth() - 80, .y = y, .fontSize = kRowSize,
                                .align = engine::TextAlign::Right})
          ->anchorX = 1;
    }
  };
  screen.setFailed = [scope, weakStatus](const std::string& why) {
    auto s = weakStatus.lock();
    if (scope.isOpen() && s) s->setText("The board could not be loaded (" + why + ")");
  };
  return screen;
}

}  // namespace services::online
