/*
 * Keeps the single opening of the lobby and builds the pieces its screens are drawn from.
 * openLobby opens the panels in the host's scope, measures the display, draws the panels and shows
 * the menu. openLobbyScreen then swaps one child screen for another on top of them, and closeLobby
 * takes it all down and calls the host's handBack. The text and button helpers draw into the
 * LobbyScreen they are given and draw nothing when its group is null, so code that builds a screen
 * while the lobby is closed has no effect.
 */
#include "lobby/lobby_kit.h"

#include <array>

#include "engine/display/display.h"
#include "engine/scene/screen.h"
#include "lobby/lobby.h"
#include "lobby/lobby_screens.h"
#include "pet/pet_screen_state.h"

namespace lobby {
namespace {

constexpr int kPanelCount = 6;

// One opening of the lobby: the panels' screen, its geometry, the screen
// shown on the panels and the players list's scroll position.
struct Opening {
  engine::Screen panels;
  LobbyGeometry geometry;
  engine::Screen shown;
  std::string shownName;
  std::optional<float> listScrollY;
};

Opening& opening() {
  static Opening o;
  return o;
}

LobbyHost& host() {
  static LobbyHost h;
  return h;
}

}  // namespace

const LobbyGeometry& geometry() { return opening().geometry; }
std::optional<float>& listScrollY() { return opening().listScrollY; }
void setLobbyHost(LobbyHost h) { host() = std::move(h); }
bool lobbyIsOpen() { return opening().panels.isOpen(); }

void openLobby() {
  Opening& o = opening();
  o.shown.close();
  if (host().scope) {
    o.panels.openIn(host().scope());
  } else {
    o.panels.open();
  }
  if (!o.panels.isOpen()) return;  // the host has gone
  o.geometry = {};
  o.geometry.W = engine::display::contentWidth();
  o.geometry.H = engine::display::contentHeight();
  o.geometry.Px = o.geometry.W * 0.5f;
  o.geometry.Py = o.geometry.H * 0.3f;
  o.geometry.PW = o.geometry.W - 75;
  // The scroll position survives a change of screen but not a new opening.
  o.listScrollY.reset();
  o.panels.group()->name = "lobby";
  const LobbyGeometry& g = o.geometry;
  // The panels share one centre and grow by 15 each way per step. At 640 x 1152 the first is 565 x
  // 541, its width equal to geometry's PW, and the sixth is 640 x 616; the 0.8 alpha lets the
  // overlaps show as deeper blue towards the middle.
  for (int i = 1; i <= kPanelCount; ++i) {
    auto panel = engine::display::newRect(o.panels.group(), g.Px, g.Py, g.W - 90 + 15.0f * i, g.H * 0.5f - 50 + 15.0f * i);
    panel->name = "lobbyPanel" + std::to_string(i);
    panel->setFillColor(kLobbyBlue.r, kLobbyBlue.g, kLobbyBlue.b, 0.8f);
  }
  showButtons();
}

void closeLobby() {
  Opening& o = opening();
  // Read before the panels close, since isOpen is false afterwards. A second close therefore does
  // not hand the pet screen back again.
  const bool wasOpen = o.panels.isOpen();
  o.shown.close();
  o.shownName.clear();
  o.panels.close();
  if (wasOpen && host().handBack) host().handBack();
}

// The old screen is closed before the check, so even a call made with the lobby closed leaves no
// screen and no name behind. The new one opens in the panels' scope and goes when they do.
LobbyScreen openLobbyScreen(const char* name) {
  Opening& o = opening();
  o.shown.close();
  o.shownName.clear();
  if (!o.panels.isOpen()) return {};
  o.shown.openIn(o.panels.scope(), o.panels.group());
  o.shown.group()->name = name;
  o.shownName = name;
  return {o.shown.scope(), o.shown.group()};
}

void destroy() {
  opening().shown.close();
  opening().shownName.clear();
}

const std::string& shownScreen() { return opening().shownName; }

std::shared_ptr<engine::Text> lobbyText(const LobbyScreen& s, const std::string& text, float x, float y, float size) {
  if (!s.group) return nullptr;
  auto t = engine::display::newText({.parent = s.group, .text = text, .x = x, .y = y, .font = pet::gameFont,
                                     .fontSize = size, .align = engine::TextAlign::Center});
  return t;
}

bool onEnded(const engine::TouchEvent& e, const std::function<void()>& act) {
  if (e.phase == engine::TouchPhase::Ended && act) act();
  return true;
}

LobbyButton outlineButton(const LobbyScreen& s, const std::string& text, float x, float y, float size, ButtonSize box,
                          std::function<void()> act) {
  if (!s.group) return {};
  // Measured first, drawn after the outline so that it stands above it.
  auto label = engine::display::newText({.parent = s.group, .text = text, .x = x, .y = y, .font = pet::gameFont,
                                         .fontSize = size, .align = engine::TextAlign::Center});
  // A fixed size wins over the measured one, separately for width and height: a 100 wide label
  // with the default margin gives 110, with fixedWidth 80 it gives 80.
  const float w = box.fixedWidth > 0 ? box.fixedWidth : label->width() + box.widthMargin;
  const float h = box.fixedHeight > 0 ? box.fixedHeight : label->height() + box.heightMargin;
  auto outline = engine::display::newRect(s.group, x, y + box.outlineDy, w, h);
  outline->name = text + " outline";
  outline->setFillColor(1, 1, 1, 0);
  outline->setStrokeColor(1, 1, 1);
  outline->strokeWidth = 3;
  outline->isHitTestable = true;
  label->toFront();
  if (act) s.scope.onTouch(outline, [act](const engine::TouchEvent& e) { return onEnded(e, act); });
  return {outline, label};
}

LobbyButton blueButton(const LobbyScreen& s, const std::string& text, float x, float y, float size,
                       std::function<void()> act) {
  LobbyButton b = outlineButton(s, text, x, y, size, {}, std::move(act));
  if (!b.outline) return b;
  // Only the outline is scaled, not the label: text of 100 x 36 gets an outline of 110 x 46, drawn
  // at 143 x 59.8.
  b.outline->scale(1.3f, 1.3f);
  b.outline->setFillColor(kLobbyBlue.r, kLobbyBlue.g, kLobbyBlue.b, 1);
  return b;
}

void scaleButton(const LobbyButton& b, float by) {
  if (b.outline) b.outline->scale(by, by);
  if (b.text) b.text->scale(by, by);
}

// Breaks are dropped, not replaced by spaces: "a\r\nb" becomes "ab". Multi-byte UTF-8 characters
// stay whole, as none of their bytes equals either break.
std::string withoutLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\n' && c != '\r') out += c;
  }
  return out;
}

}  // namespace lobby
