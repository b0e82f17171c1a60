// Fixed settings: built-in defaults, a file that overrides fields, a bad
// file or bad fields, the config folder, and secrets kept out of the console.
#include "app/fixed_settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "tests/save/save_fixture.h"

namespace {

using namespace savetest;

// The tests load a settings.json from the fixture's temporary folder and compare the result with a
// default-constructed FixedSettings, so expected defaults follow the built-in ones instead of
// being copied here. The captured console is the second result: its line count shows whether a
// problem was reported, and a search through its lines shows that values stay out of it. The last
// test instead finds the folder through environment variables and reads the process-wide settings
// that a load for the user leaves behind.
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
// Differs from kKey, so that API_KEY and SECRET_KEY loaded the wrong way round would show.
const std::string kSecret = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

bool anyLineContains(const engine::ConsoleCapture& console, const std::string& text) {
  for (const auto& line : console.lines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

class FixedSettingsTest : public SaveTest {
 protected:
  // Nothing is there until a test writes it, since each test gets a new folder.
  fs::path settingsFile() const { return docs / "settings.json"; }
  // A file holding keys, private as the README asks (one others can read
  // is warned of: tests/settings).
  void writePrivateSettings(const std::string& text) {
    writeText(settingsFile(), text);
    // By default fs::permissions replaces the whole mode, which leaves 0600. Without this, read
    // bits left by the umask could add a warning line and upset the tests that count console
    // lines.
    fs::permissions(settingsFile(), fs::perms::owner_read | fs::perms::owner_write);
  }
};

TEST_F(FixedSettingsTest, AMissingFileMeansTheBuiltInValues) {
  const app::FixedSettings settings = app::loadFixedSettings(settingsFile());
  const app::FixedSettings builtIn;
  EXPECT_EQ(settings.leaderboardId, builtIn.leaderboardId);
  EXPECT_EQ(settings.randomNumberHost, builtIn.randomNumberHost);
  EXPECT_TRUE(settings.API_KEY.empty()) << "no credential is built in";
  EXPECT_FALSE(settings.hasCloudCredentials());
  EXPECT_EQ(console.lines().size(), 1u);
  EXPECT_EQ(settings.privacyPolicyAddress(), "https://" + builtIn.privacyPolicyHost +
                                                 "/voxa-r9privacypolicy");
}

TEST_F(FixedSettingsTest, AFileOverridesOnlyTheFieldsItHolds) {
  writeText(settingsFile(), R"({"leaderboardId": "board.levels", "unknownField": 3})");
  const app::FixedSettings settings = app::loadFixedSettings(settingsFile());
  const app::FixedSettings builtIn;
  EXPECT_EQ(settings.leaderboardId, "board.levels");
  EXPECT_EQ(settings.supportMailAddress, builtIn.supportMailAddress);
  EXPECT_EQ(settings.onlineServer, builtIn.onlineServer);
  EXPECT_TRUE(console.lines().empty());
}

TEST_F(FixedSettingsTest, ABadFileMeansDefaultsWithOneLine) {
  // The array and the quoted text are valid JSON but no object, so a successful parse is not
  // enough for a file to be accepted.
  for (const char* text : {"{not json", "[1,2]", "\"text\"", ""}) {
    SCOPED_TRACE(text);
    writeText(settingsFile(), text);
    // Without this the count below would add up over the texts and pass for the first one only.
    console.clear();
    const app::FixedSettings settings = app::loadFixedSettings(settingsFile());
    EXPECT_EQ(settings.leaderboardId, app::FixedSettings{}.leaderboardId);
    EXPECT_EQ(console.lines().size(), 1u);
  }
}

TEST_F(FixedSettingsTest, ABadFieldFallsBackAloneAndItsValueIsNeverPrinted) {
  struct Case {
    const char* field;
    std::string badValue;
  };
  // Each value breaks one rule: the second key is in upper case, one host carries a path and
  // another a user part, port 99999 is above 65535, the mail address brings a query along, and the
  // body has a line break.
  const std::vector<Case> cases{
      {"API_KEY", kKey.substr(1)},                  // 63 digits
      {"API_KEY", "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF"},
      {"privacyPolicyHost", "evil.example/phish?x="},
      {"randomNumberHost", "user@host.example"},
      {"onlineServer", "127.0.0.1:99999"},
      {"supportMailAddress", "a@b.example?cc=c@d.example"},
      {"supportMailBody", "two\nlines"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " = " + c.badValue);
    // The two good fields must survive beside each bad one, and the good secret must stay out of
    // the line that reports its neighbour.
    nlohmann::json document = {{"SECRET_KEY", kSecret}, {"leaderboardId", "board.ok"}};
    document[c.field] = c.badValue;
    writePrivateSettings(document.dump());
    console.clear();

    const app::FixedSettings settings = app::loadFixedSettings(settingsFile());

    EXPECT_EQ(settings.SECRET_KEY, kSecret);
    EXPECT_EQ(settings.leaderboardId, "board.ok");
    // ASSERT, because the next check indexes the first line and must not run on an empty list.
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find(c.field), std::string::npos) << console.lines()[0];
    EXPECT_FALSE(anyLineContains(console, c.badValue));
    EXPECT_FALSE(anyLineContains(console, kSecret));
  }
  // A wrong JSON type, where the cases above hold text of the wrong form. The number 5222 is not
  // taken as a port or turned into text.
  writeText(settingsFile(), R"({"onlineServer": 5222})");
  EXPECT_EQ(app::loadFixedSettings(settingsFile()).onlineServer, app::FixedSettings{}.onlineServer);
}

TEST_F(FixedSettingsTest, ValidCredentialsAreLoadedButNeverPrinted) {
  // Written privately because a warning about the file's mode would fail the empty-console check
  // at the end.
  writePrivateSettings(nlohmann::json{{"API_KEY", kKey}, {"SECRET_KEY", kSecret},
                                      {"randomNumberHost", "127.0.0.1:8443"}}
                           .dump());
  const app::FixedSettings settings = app::loadFixedSettings(settingsFile());
  EXPECT_EQ(settings.API_KEY, kKey);
  EXPECT_EQ(settings.SECRET_KEY, kSecret);
  EXPECT_TRUE(settings.hasCloudCredentials());
  EXPECT_EQ(settings.randomNumberHost, "127.0.0.1:8443");
  EXPECT_TRUE(console.lines().empty());
}

// Sets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value unsets the variable. The old value is copied before the change, because setenv or
  // unsetenv may invalidate the pointer getenv returned.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // A variable that was unset before is unset again, not left behind as an empty one.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object; the callers here pass
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(FixedSettingsTest, TheFileLivesInTheUsersConfigFolder) {
  {
    ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(app::fixedSettingsPath(), fs::path("/cfg/voxa-r9/settings.json"));
  }
  {
    // A relative XDG_CONFIG_HOME is passed over, and the path is built from HOME and .config
    // instead.
    ScopedEnv xdg("XDG_CONFIG_HOME", "relative/cfg");
    ScopedEnv home("HOME", "/home/player");
    EXPECT_EQ(app::fixedSettingsPath(), fs::path("/home/player/.config/voxa-r9/settings.json"));
  }
  {
    // With neither variable there is no path at all, and the load must still leave usable
    // defaults.
    ScopedEnv xdg("XDG_CONFIG_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_FALSE(app::fixedSettingsPath().has_value());
    app::loadFixedSettingsForUser();
    EXPECT_EQ(app::fixedSettings().leaderboardId, app::FixedSettings{}.leaderboardId);
  }
  {
    fs::create_directories(docs / "voxa-r9");
    writeText(docs / "voxa-r9" / "settings.json", R"({"onlineServer": "localhost:15222"})");
    // Must stay in scope until the load has run. This load also has to replace the defaults which
    // the block before it left in the shared settings.
    ScopedEnv xdg("XDG_CONFIG_HOME", docs.path().c_str());
    app::loadFixedSettingsForUser();
    EXPECT_EQ(app::fixedSettings().onlineServer, "localhost:15222");
  }
}

}  // namespace
