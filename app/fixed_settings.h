#pragma once
// Fixed settings of the build: values the game needs but never saves, read
// once at start from settings.json in the user's config folder, with the
// built-in values below as defaults.
//
//   $XDG_CONFIG_HOME/voxa-r9/settings.json   (else $HOME/.config/voxa-r9/)
//
// A missing or unreadable file, or one that is no JSON object, means the
// defaults (one console line). A field that is missing keeps its default; a
// field of the wrong kind or form falls back alone, with a line naming the
// field but never showing its value.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// SECRET: API_KEY and SECRET_KEY are credentials. Never print, log or show
// them, and never add an operator<< or a to-string for this struct.
struct FixedSettings {
  // The multiplayer cloud service's application key and its secret for
  // signing requests: 64 lower-case hexadecimal digits each. No credential
  // is built in; until settings.json supplies them they are empty.
  std::string API_KEY;
  std::string SECRET_KEY;
  // The games service's leaderboard of highest levels.
  std::string leaderboardId = "voxa-r9.highest-level";
  // The support mail prepared by "Email Developer".
  std::string supportMailAddress = "support@voxa-r9.example";
  std::string supportMailSubject = "VOXA-R9 Support";
  std::string supportMailBody = "Hello, I have a question about VOXA-R9:";
  // Host (optionally ":port") of the privacy-policy page.
  std::string privacyPolicyHost = "voxa-r9.example";
  // Host (optionally ":port") of the random-number web service.
  std::string randomNumberHost = "random.voxa-r9.example";
  // Host and port of the online server (games service and cloud client).
  // A server off loopback is reached over TLS only.
  std::string onlineServer = "127.0.0.1:5222";
  // The certificate (a PEM file) that a server off loopback must present,
  // for a server with a self-signed one; empty: the system's authorities.
  std::string onlineServerCertificate;
  // The name other players see; empty: one made from the account.
  std::string onlineNickname;
  // The lobby user whose notices the lobby shows; it must hold a character
  // that no player's user name may hold (a hyphen, say), since the server
  // registers no such name for a player. Empty: no notices.
  std::string lobbyOperatorName;

  // "https://<privacyPolicyHost>/voxa-r9privacypolicy".
  std::string privacyPolicyAddress() const;
  bool hasCloudCredentials() const { return !API_KEY.empty() && !SECRET_KEY.empty(); }
};

// Where settings.json lives for this user, from XDG_CONFIG_HOME or HOME; no
// value when neither names an absolute folder.
std::optional<std::filesystem::path> fixedSettingsPath();

// Reads one settings file (see above). Never throws.
FixedSettings loadFixedSettings(const std::filesystem::path& file);

// Start-up: loads the settings of this user into fixedSettings().
void loadFixedSettingsForUser();

// The settings in force (the built-in values until loaded).
const FixedSettings& fixedSettings();

}  // namespace app
