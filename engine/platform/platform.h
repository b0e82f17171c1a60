#pragma once
// What the game asks of the device: its name, folders, the wall clock,
// randomness, the browser and mail, and a request to exit.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine::platform {

// "Linux", "Windows", "macOS", "Android", ... The real OS unless overridden
// (settings and tests may pretend to be another platform).
std::string platformName();
void setPlatformNameOverride(std::optional<std::string> name);

// Where the game's own files live (SDL's pref path, or --data-dir).
std::filesystem::path documentsDirectory();
void setDocumentsDirectory(std::filesystem::path dir);
// The generated asset folder; assetPath joins a relative asset path to it.
std::filesystem::path assetDirectory();
void setAssetDirectory(std::filesystem::path dir);
std::filesystem::path assetPath(const std::string& relative);

// Whole seconds of the wall clock (time away is measured with it). Tests and
// scripted runs move it virtually.
std::int64_t wallSeconds();
void setVirtualWallClock(std::optional<std::int64_t> secondsAtStart);
void advanceVirtualWallClock(double ms);

// One generator for the whole game, seeded from the clock at start.
void seedRandom(std::uint64_t seed);
double random();                       // [0, 1)
int randomInt(int low, int high);      // both ends included

// Hand a web address or a prepared mail to the desktop (no shell involved).
// Returns false when nothing could take it. Tests read what was asked.
bool openURL(const std::string& url);
bool composeMail(const std::string& to, const std::string& subject, const std::string& body);
struct OutboundRequest { std::string kind{}, target{}, subject{}, body{}; };
const std::optional<OutboundRequest>& lastOutboundRequest();

// When off (tests, headless runs), openURL and composeMail only record what
// was asked and report success; nothing is handed to the desktop.
void setDesktopHandoffEnabled(bool enabled);

// The requests below belong to the current engine: a new engine starts with
// none of them, and without an engine they are not kept.
void requestExit();
bool exitRequested();
void setStatusBarHidden(bool hidden);
bool statusBarHidden();
void setIdleTimer(bool enabled);  // false keeps the screen awake
bool idleTimerEnabled();

}  // namespace engine::platform
