/*
 * Builds the settings in force by laying checked values from a JSON file over the defaults of
 * FixedSettings. loadFixedSettingsForUser finds the path, loadFixedSettings walks the table in
 * fields() and copies each value that passes its row's check, and the result replaces the one
 * static object that fixedSettings() hands out. Problems end in a console line and a default, so
 * start-up goes on whatever the file holds.
 */
#include "app/fixed_settings.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/storage/storage.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Looked up directly in the JSON document, so these names have to match the rows in fields().
constexpr const char* kCredentialFields[] = {"API_KEY", "SECRET_KEY"};

// Upper-case digits are refused too: a 64-digit key containing "A" falls back to the default.
bool isHexKey(std::string_view s) {
  return s.size() == 64 &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// One line of text: no control characters (so no line breaks), not empty.
bool isPlainLine(std::string_view s) {
  return !s.empty() && s.size() <= 512 &&
         std::none_of(s.begin(), s.end(), [](char c) {
           // Plain char may be signed; without the cast the bytes of UTF-8 text would be negative,
           // count as below 0x20 and be refused.
           const auto u = static_cast<unsigned char>(c);
           return u < 0x20 || u == 0x7f;
         });
}

bool isHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// "name" or "name:port": only host-name characters, so the value can never
// carry a path, a query or a user part into the addresses built from it.
bool isHostAndPort(std::string_view s) {
  const auto colon = s.find(':');
  // Without a colon, find gives npos and substr then takes the whole string as the host.
  const std::string_view host = s.substr(0, colon);
  if (host.empty() || host.size() > 253 || !std::all_of(host.begin(), host.end(), isHostChar)) {
    return false;
  }
  if (colon == std::string_view::npos) return true;
  // Everything after the first colon has to be digits, so a second colon, as in "a:1:2" or an IPv6
  // address, fails below.
  const std::string_view port = s.substr(colon + 1);
  if (port.empty() || port.size() > 5 ||
      !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // At most five digits get here, so the largest value is 99999 and stoi can neither overflow nor
  // throw; the range check then turns down 0 and 65536 to 99999.
  const int number = std::stoi(std::string(port));
  return number >= 1 && number <= 65535;
}

// Empty (none), or an absolute path.
bool isAbsolutePathOrEmpty(std::string_view s) { return s.empty() || (isPlainLine(s) && s.front() == '/'); }

bool isMailAddress(std::string_view s) {
  // Exactly one "@" with text on both sides: "a@b" passes, "@b" fails because at is 0, and "a@"
  // fails because at + 1 equals the size.
  const auto at = s.find('@');
  return isPlainLine(s) && at != std::string_view::npos && at > 0 && at + 1 < s.size() &&
         s.find('@', at + 1) == std::string_view::npos &&
         std::none_of(s.begin(), s.end(), [](char c) {
           return c == ' ' || c == '<' || c == '>' || c == ',' || c == ';' || c == '?' || c == '&';
         });
}

// One row per setting: its JSON name, the member it fills and the check its text must pass. The
// member pointer lets a single loop fill every field.
struct Field {
  const char* name;
  std::string FixedSettings::*member;
  std::function<bool(std::string_view)> valid;
};

// A new member of FixedSettings needs a row here; without one its entry in the file is skipped
// silently and the default stays.
const std::vector<Field>& fields() {
  static const std::vector<Field> list{
      {"API_KEY", &FixedSettings::API_KEY, isHexKey},
      {"SECRET_KEY", &FixedSettings::SECRET_KEY, isHexKey},
      {"leaderboardId", &FixedSettings::leaderboardId, isPlainLine},
      {"supportMailAddress", &FixedSettings::supportMailAddress, isMailAddress},
      {"supportMailSubject", &FixedSettings::supportMailSubject, isPlainLine},
      {"supportMailBody", &FixedSettings::supportMailBody, isPlainLine},
      {"privacyPolicyHost", &FixedSettings::privacyPolicyHost, isHostAndPort},
      {"randomNumberHost", &FixedSettings::randomNumberHost, isHostAndPort},
      {"onlineServer", &FixedSettings::onlineServer, isHostAndPort},
      {"onlineServerCertificate", &FixedSettings::onlineServerCertificate, isAbsolutePathOrEmpty},
      {"onlineNickname", &FixedSettings::onlineNickname, isPlainLine},
      {"lobbyOperatorName", &FixedSettings::lobbyOperatorName, isPlainLine},
  };
  return list;
}

// Credentials in a file that other users may read are theirs too: say so
// once, at the load (the value itself is never shown).
void warnIfKeysReadableByOthers(const fs::path& file, const json& document) {
  // A key of the wrong type still counts as held, since the file may contain a secret in a bad
  // form; only a missing or empty one does not. The is_string test comes first because get_ref
  // throws on another type.
  const bool holdsKey = std::any_of(std::begin(kCredentialFields), std::end(kCredentialFields), [&](const char* name) {
    const auto it = document.find(name);
    return it != document.end() && !(it->is_string() && it->get_ref<const std::string&>().empty());
  });
  if (!holdsKey) return;
  struct stat st {};
  // Either read bit is enough: mode 0640 warns, 0600 stays silent. A failed stat gives no warning.
  if (::stat(file.c_str(), &st) != 0 || (st.st_mode & (S_IRGRP | S_IROTH)) == 0) return;
  engine::print("Fixed settings: WARNING: " + file.string() +
                " holds API_KEY or SECRET_KEY and other users can read it; make it readable by its owner only "
                "(chmod 600)");
}

// Created on first use, so reading the settings before any load yields the defaults.
FixedSettings& settingsInForce() {
  static FixedSettings settings;
  return settings;
}

}  // namespace

std::string FixedSettings::privacyPolicyAddress() const {
  return "https://" + privacyPolicyHost + "/voxa-r9privacypolicy";
}

std::optional<fs::path> fixedSettingsPath() {
  // An empty or relative XDG_CONFIG_HOME is to be ignored.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && fs::path(xdg).is_absolute()) {
    return fs::path(xdg) / "voxa-r9" / "settings.json";
  }
  if (const char* home = std::getenv("HOME"); home && fs::path(home).is_absolute()) {
    return fs::path(home) / ".config" / "voxa-r9" / "settings.json";
  }
  return std::nullopt;
}

FixedSettings loadFixedSettings(const fs::path& file) {
  FixedSettings settings;
  const auto text = engine::storage::readFile(file);
  if (!text) {
    engine::print("Fixed settings: no readable " + file.string() + ", using built-in values");
    return settings;
  }
  // With exceptions off, malformed text comes back as a discarded value, which the next test
  // catches.
  const json document = json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded() || !document.is_object()) {
    engine::print("Fixed settings: " + file.string() + " is not a JSON object, using built-in values");
    return settings;
  }
  warnIfKeysReadableByOthers(file, document);
  for (const Field& field : fields()) {
    const auto it = document.find(field.name);
    if (it == document.end()) continue;
    if (it->is_string() && field.valid(it->get_ref<const std::string&>())) {
      // Copied only after the check, so a refused value leaves the default in place and the other
      // fields unaffected.
      settings.*field.member = it->get<std::string>();
    } else {
      // Names the field only: some fields are secrets.
      engine::print(std::string("Fixed settings: ") + field.name +
                    " is not valid, using its built-in value");
    }
  }
  return settings;
}

void loadFixedSettingsForUser() {
  const auto path = fixedSettingsPath();
  if (!path) {
    engine::print("Fixed settings: no config folder, using built-in values");
    // Assigning a fresh object drops anything an earlier load had set.
    settingsInForce() = FixedSettings{};
    return;
  }
  settingsInForce() = loadFixedSettings(*path);
}

// The reference stays valid for the run, but a later load changes the object behind it; copy a
// string that must keep its value.
const FixedSettings& fixedSettings() { return settingsInForce(); }

}  // namespace app
