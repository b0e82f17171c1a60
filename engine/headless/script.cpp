/*
 * Turns script text into timed input events and plays them into the engine. Parsing goes line by
 * line, stops at the first bad line and sorts what it read by time. The player then walks that
 * sorted list with a single index, once before each frame, and keeps pressed taps and keys in a
 * second list so that the next call can let go of them.
 */
#include "engine/headless/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/input/events.h"

namespace engine::headless {
namespace {

// The whole token has to be a number: "12x" stops early and is refused, and "inf" or "nan" parse
// but fail the finite test.
bool parseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out);
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  std::string t;
  while (in >> t) {
    // Only a '#' that begins a token starts a comment; "a#b" stays one token.
    if (t[0] == '#') break;  // a trailing comment
    out.push_back(t);
  }
  return out;
}

std::string trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// The text after the command word "text", kept as written (spaces and '#'
// included), so any string can be typed.
std::string textArgument(const std::string& line) {
  // The first match is the command word, because parseLine has already checked that only "at" and
  // a number stand before it. One separator is then dropped, so two spaces before a word leave one
  // in the typed string.
  std::size_t at = line.find("text");
  std::string rest = at == std::string::npos ? std::string() : line.substr(at + 4);
  if (!rest.empty() && (rest[0] == ' ' || rest[0] == '\t')) rest.erase(0, 1);
  while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n')) rest.pop_back();
  return rest;
}

// Parses one non-empty, non-comment line; returns an error text or "".
std::string parseLine(const std::string& line, ScriptEvent& e) {
  std::vector<std::string> t = tokens(line);
  if (t.size() < 3 || t[0] != "at") return "expected 'at MS COMMAND ...'";
  if (!parseNumber(t[1], e.ms) || e.ms < 0) return "'" + t[1] + "' is not a time in ms";
  const std::string& command = t[2];
  auto point = [&](std::size_t first) -> std::string {
    // The count must match exactly, so extra tokens are errors too: a tap has 3 + 2 = 5 tokens, a
    // touch 4 + 2 = 6.
    if (t.size() != first + 2) return command + " needs X Y";
    double x = 0, y = 0;
    if (!parseNumber(t[first], x) || !parseNumber(t[first + 1], y)) return command + " needs numbers X Y";
    e.x = static_cast<float>(x);
    e.y = static_cast<float>(y);
    return {};
  };
  auto noArguments = [&]() -> std::string {
    return t.size() == 3 ? std::string() : command + " takes no arguments";
  };
  if (command == "tap") {
    e.kind = ScriptEvent::Kind::Tap;
    return point(3);
  }
  if (command == "touch") {
    e.kind = ScriptEvent::Kind::Touch;
    if (t.size() < 4) return "touch needs began|moved|ended X Y";
    if (t[3] == "began") e.phase = TouchPhase::Began;
    else if (t[3] == "moved") e.phase = TouchPhase::Moved;
    else if (t[3] == "ended") e.phase = TouchPhase::Ended;
    else if (t[3] == "cancelled") e.phase = TouchPhase::Cancelled;
    else return "unknown touch phase '" + t[3] + "' (began, moved or ended)";
    return point(4);
  }
  if (command == "key") {
    e.kind = ScriptEvent::Kind::Key;
    if (t.size() != 4) return "key needs one NAME";
    e.text = t[3];
    return {};
  }
  if (command == "suspend") {
    e.kind = ScriptEvent::Kind::Suspend;
    return noArguments();
  }
  if (command == "resume") {
    e.kind = ScriptEvent::Kind::Resume;
    return noArguments();
  }
  if (command == "shake") {
    e.kind = ScriptEvent::Kind::Shake;
    return noArguments();
  }
  if (command == "text") {
    e.kind = ScriptEvent::Kind::Text;
    // Taken from the raw line, as the tokens would lose inner spacing and anything after a '#'.
    e.text = textArgument(line);
    if (e.text.empty()) return "text needs a STRING";
    return {};
  }
  return "unknown command '" + command + "'";
}

}  // namespace

ParsedScript parseScript(const std::string& content, const std::string& sourceName) {
  ParsedScript result;
  std::istringstream in(content);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    std::string trimmed = trim(line);
    if (trimmed.empty() || trimmed[0] == '#') continue;
    ScriptEvent e;
    e.line = number;
    std::string error = parseLine(trimmed, e);
    if (!error.empty()) {
      result.error = sourceName + ":" + std::to_string(number) + ": " + error;
      // A failed parse hands back no events, so half a script can't be played by mistake.
      result.events.clear();
      return result;
    }
    result.events.push_back(std::move(e));
  }
  std::stable_sort(result.events.begin(), result.events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
  return result;
}

ParsedScript loadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ParsedScript r;
    r.error = path + ": cannot read the script";
    return r;
  }
  std::ostringstream content;
  // An empty file puts nothing in the stream and parses to a script with no events and no error.
  content << in.rdbuf();
  return parseScript(content.str(), path);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptEvent> events) : events_(std::move(events)) {
  // Callers may pass events in any order, but queueDue stops at the first one not yet due, so an
  // early event behind a late one would be held up.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
}

double ScriptPlayer::lastMs() const {
  double last = 0;
  for (const ScriptEvent& e : events_) {
    // These two are released in the frame after the press, so the run has to last that much
    // longer.
    const bool twoFrames = e.kind == ScriptEvent::Kind::Tap || e.kind == ScriptEvent::Kind::Key;
    last = std::max(last, e.ms + (twoFrames ? kFrameMs : 0));
  }
  return last;
}

// Due times are measured with runMs, which counts suspended frames too; by game time, which stands
// still then, a scripted resume would never come due. With 30 frames a second and 2 frames run,
// the limit is about 66.67 + 33.33 = 100, so an event at 100 goes out before the third frame.
void ScriptPlayer::queueDue(EngineContext& engine) {
  // What was pressed last frame is let go of first.
  std::vector<ScriptEvent> releases = std::move(releases_);
  // A moved-from vector has no guaranteed content, and the loop below adds this frame's presses to
  // it.
  releases_.clear();
  for (const ScriptEvent& e : releases) deliver(engine, e, true);
  // The frame about to run will read this time; a small slack absorbs the
  // rounding of 1000/30.
  const double frameTime = engine.runMs() + kFrameMs + 1e-6;
  while (next_ < events_.size() && events_[next_].ms <= frameTime) {
    const ScriptEvent& e = events_[next_++];
    deliver(engine, e, false);
    if (e.kind == ScriptEvent::Kind::Tap || e.kind == ScriptEvent::Kind::Key) releases_.push_back(e);
  }
}

// The release flag matters only for taps and keys, the only kinds that queueDue puts in the
// release list.
void ScriptPlayer::deliver(EngineContext& engine, const ScriptEvent& e, bool release) {
  switch (e.kind) {
    case ScriptEvent::Kind::Tap:
      engine.queueTouch(release ? TouchPhase::Ended : TouchPhase::Began, e.x, e.y);
      break;
    case ScriptEvent::Kind::Touch:
      engine.queueTouch(e.phase, e.x, e.y);
      break;
    case ScriptEvent::Kind::Key:
      engine.queueKey(e.text, release ? KeyPhase::Up : KeyPhase::Down);
      // Editing keys also reach a focused text field.
      if (!release && (e.text == "backspace" || e.text == "return")) engine.queueTextKey(e.text);
      break;
    case ScriptEvent::Kind::Suspend:
      engine.queueSystemEvent(SystemEventType::ApplicationSuspend);
      break;
    case ScriptEvent::Kind::Resume:
      engine.queueSystemEvent(SystemEventType::ApplicationResume);
      break;
    case ScriptEvent::Kind::Shake:
      engine.queueShake();
      break;
    case ScriptEvent::Kind::Text:
      engine.queueText(e.text);
      break;
  }
}

}  // namespace engine::headless
