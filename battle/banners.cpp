#include "battle/banners.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "battle/games_service.h"
#include "battle/run_flags.h"
#include "engine/core/log.h"
#include "engine/display/display.h"
#include "engine/scene/scope.h"

namespace battle {

RunFlags& runFlags() {
  static RunFlags flags;
  return flags;
}

namespace {

struct Style {
  float baseWidth, baseHeight;
  float outlineRed;  // 1: red outline, else white
  float outlineWidth;
  bool wrapped;      // wrapped within rectangle 1, shrunk while taller
  // In milliseconds. slideOutAtMs and removeAtMs both count from the start of the slide-in, so
  // removeAtMs has to exceed slideOutAtMs plus the longer slide-out: for a notice 3550 + 1000 =
  // 4550, below 5500.
  double slideInMs, slideOutAtMs, slideOutUprightMs, slideOutTurnedMs, removeAtMs;
};

constexpr Style kNotice{500, 100, 1, 5, true, 350, 3550, 100, 1000, 5500};
constexpr Style kInvitation{500, 100, 0, 3, false, 350, 3550, 100, 1000, 5500};
constexpr Style kGroupChat{500, 50, 0, 3, false, 100, 500, 100, 100, 1000};

constexpr float kBlueR = 0, kBlueG = 95.0f / 255, kBlueB = 203.0f / 255;
constexpr float kOffLeftX = -1000, kOutX = -700, kOutY = -700;

bool bannersAllowed() { return gamesService.notificationOkay; }

// The same call again in 2000 ms. The timer's own scope lives until it fires.
void retryLater(std::function<void()> call) {
  engine::Scope scope = engine::Scope::open();
  scope.after(kBannerRetryMs, [scope, call] {
    // Closing the scope may free this closure and its captures, so both are copied to locals
    // first. Closing before the call also means that a banner waiting through many retries holds
    // one scope at a time.
    engine::Scope keep = scope;
    auto again = call;
    keep.close();
    again();
  });
}

// The text fits rectangle 1 (wider for one line, taller for wrapped text).
bool fits(const engine::Text& text, const Style& style, float rectWidth, float rectHeight) {
  return style.wrapped ? text.height() <= rectHeight : text.width() <= rectWidth;
}

// Cuts the text, one character (UTF-8 sequence) at a time, until it fits
// with an ellipsis.
void cutToFit(engine::Text& text, const Style& style, float rectWidth, float rectHeight) {
  std::string shown = text.text();
  // The ellipsis is part of what is measured, while shown holds the text without it. Text that
  // fits on entry is left as it is, with no ellipsis.
  while (!shown.empty() && !fits(text, style, rectWidth, rectHeight)) {
    do shown.pop_back();
    while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80);
    if (!shown.empty()) shown.pop_back();  // the lead byte of that sequence, or one ASCII character
    text.setText(shown + "...");
  }
}

engine::Scope build(const std::string& shownText, const Style& style, double extraMs, bool resetsGroupChat,
                    std::function<void()> afterRemoval = {}) {
  engine::Scope scope = engine::Scope::open();
  const bool turned = runFlags().BATTLING;
  const float rectWidth = style.baseWidth + 15, rectHeight = style.baseHeight + 15;
  auto group = scope.own(engine::display::newGroup(engine::display::overlay()));
  group->name = kBannerName;
  for (int i = 1; i <= 6; ++i) {
    auto rect = engine::display::newRect(group, 0, 0, style.baseWidth + 15.0f * i, style.baseHeight + 15.0f * i);
    rect->setFillColor(kBlueR, kBlueG, kBlueB);
    rect->alpha = 0.8f;
    if (i == 6) {
      rect->strokeWidth = style.outlineWidth;
      rect->setStrokeColor(1, style.outlineRed ? 0 : 1, style.outlineRed ? 0 : 1);
    }
  }
  auto text = engine::display::newText({.parent = group,
                                        .text = shownText,
                                        .width = style.wrapped ? rectWidth : 0,
                                        .font = engine::Font::standard(),
                                        .fontSize = kBannerTextSize,
                                        .align = engine::TextAlign::Left});
  if (turned) group->rotation = 90;
  const float y = engine::display::contentHeight() * 0.1f;
  if (turned) {
    group->x = engine::display::contentWidth() * 0.8f;
    group->y = kOutY;
  } else {
    group->x = kOffLeftX;
    group->y = y;
  }

  auto slideIn = [scope, group, style, extraMs, rectWidth, y, resetsGroupChat, afterRemoval] {
    if (runFlags().BATTLING) {
      scope.transitionTo(group, {.time = style.slideInMs, .y = rectWidth * 0.5f + 35});
    } else {
      scope.transitionTo(group, {.time = style.slideInMs, .x = engine::display::contentWidth() * 0.5f - 50, .y = y});
    }
    scope.after(style.slideOutAtMs + extraMs, [scope, group, style] {
      if (runFlags().BATTLING) {
        scope.transitionTo(group, {.time = style.slideOutTurnedMs, .y = kOutY});
      } else {
        scope.transitionTo(group, {.time = style.slideOutUprightMs, .x = kOutX});
      }
    });
    scope.after(style.removeAtMs + extraMs, [scope, resetsGroupChat, afterRemoval] {
      const bool reset = resetsGroupChat;
      const auto after = afterRemoval;
      engine::Scope keep = scope;
      keep.close();  // the banner and everything it started
      if (reset) runFlags().moreThanOneGroupChat = 0;
      if (after) after();
    });
  };

  if (fits(*text, style, rectWidth, rectHeight)) {
    slideIn();
    return scope;
  }
  // One size a frame until it fits, then on. The text belongs to the banner's
  // scope, which drops this listener when it closes.
  auto fitting = std::make_shared<engine::ListenerId>();
  *fitting = scope.onEnterFrame([scope, text, style, rectWidth, rectHeight, slideIn, fitting](const engine::FrameEvent&) {
    if (!fits(*text, style, rectWidth, rectHeight) && text->fontSize() > kBannerSmallestTextSize) {
      text->setFontSize(text->fontSize() - 1);
      if (!fits(*text, style, rectWidth, rectHeight)) return;
    }
    cutToFit(*text, style, rectWidth, rectHeight);
    scope.removeListener(*fitting);
    slideIn();
  });
  return scope;
}

// One kind of banner that callers may raise without end (a peer chooses
// when): a call whose text already waits or shows is taken as that one; at
// most `onScreen` of the kind stand at once and `kMaxWaitingBanners` wait
// (the oldest waiting one goes); the waiting ones are tried again together
// on one 2000-ms beat while banners are held back.
struct Waiting {
  std::string text;
  double extraMs;
};
struct Lane {
  const Style* style;
  std::size_t mostOnScreen;
  bool dropsWhileNoNotify;
  std::deque<Waiting> waiting{};
  std::vector<std::pair<std::string, engine::Scope>> shown{};
  engine::Scope retry{};
  // The overlay the lane's banners stand on: another engine run (a test's)
  // finds the lane empty.
  std::weak_ptr<engine::Group> overlay{};
};

Lane& noticeLane() {
  static Lane lane{&kNotice, 3, false};
  return lane;
}
Lane& invitationLane() {
  static Lane lane{&kInvitation, 1, false};
  return lane;
}
Lane& privateLane() {
  static Lane lane{&kInvitation, 3, true};
  return lane;
}

void drain(Lane& lane);

void resetLane(Lane& lane) {
  lane.retry.close();
  for (auto& s : lane.shown) s.second.close();
  lane.shown.clear();
  lane.waiting.clear();
}

void prune(Lane& lane) {
  const engine::GroupPtr overlay = engine::display::overlay();
  if (lane.overlay.lock() != overlay) {
    resetLane(lane);
    lane.overlay = overlay;
  }
  std::erase_if(lane.shown, [](const auto& s) { return !s.second.isOpen(); });
}

void drain(Lane& lane) {
  prune(lane);
  while (!lane.waiting.empty()) {
    if (!bannersAllowed()) {
      if (!lane.retry.isOpen()) {
        lane.retry = engine::Scope::open();
        lane.retry.after(kBannerRetryMs, [&lane] {
          lane.retry.close();
          drain(lane);
        });
      }
      return;
    }
    if (lane.shown.size() >= lane.mostOnScreen) return;  // a removal drains again
    Waiting next = std::move(lane.waiting.front());
    lane.waiting.pop_front();
    if (lane.dropsWhileNoNotify && runFlags().noNotify) continue;
    engine::Scope banner = build(next.text, *lane.style, next.extraMs, false, [&lane] { drain(lane); });
    lane.shown.emplace_back(std::move(next.text), std::move(banner));
  }
}

void raise(Lane& lane, const std::string& text, double extraMs) {
  prune(lane);
  const auto same = [&](const std::string& t) { return t == text; };
  if (std::any_of(lane.shown.begin(), lane.shown.end(), [&](const auto& s) { return same(s.first); }) ||
      std::any_of(lane.waiting.begin(), lane.waiting.end(), [&](const Waiting& w) { return same(w.text); }))
    return;
  lane.waiting.push_back({text, extraMs});
  if (lane.waiting.size() > kMaxWaitingBanners) lane.waiting.pop_front();
  drain(lane);
}


}  // namespace

void createNotification3(const std::string& text, double extraMs) {
  engine::print("createNotification3");
  raise(noticeLane(), text, extraMs);
}

void createNotification2(const std::string& text) {
  engine::print("createNotification2");
  raise(invitationLane(), text, 0);
}

void createNotification(const std::string& text) {
  engine::print("createNotification");
  raise(privateLane(), text, 0);
}

void resetBanners() {
  resetLane(noticeLane());
  resetLane(invitationLane());
  resetLane(privateLane());
}

void createNotification4(const std::string& text, int count) {
  engine::print("createNotification4");
  engine::print(text);
  const std::string shown = runFlags().moreThanOneGroupChat > 1 ? text + "s" : text;
  if (!bannersAllowed()) {
    // The retry takes the original text, not shown, so the "s" is decided afresh from the current
    // count and never added twice.
    if (count == 1) retryLater([text] { createNotification4(text, 1); });
    return;
  }
  if (count != 1) return;
  build(shown, kGroupChat, 0, true);
}

}  // namespace battle
