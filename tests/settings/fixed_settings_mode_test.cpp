// settings.json may hold the cloud service's key and secret: a file that
// other users can read gets one warning at the load, which never shows the
// values; a private file, or one without keys, gets none.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "app/fixed_settings.h"
#include "tests/support/harness.h"

namespace {

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
const std::string kSecret = "fedcba9876543210fedcba9876543210fedcba9876543210fedcba9876543210";

class FixedSettingsModeTest : public test::HarnessTest {
 protected:
  std::filesystem::path write(const std::string& text, mode_t mode) {
    const auto file = documents() / "settings.json";
    std::ofstream(file, std::ios::trunc) << text;
    ::chmod(file.c_str(), mode);
    return file;
  }
  long linesWith(const std::string& part) const {
    return std::count_if(consoleLines().begin(), consoleLines().end(),
                         [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }
};

TEST_F(FixedSettingsModeTest, AKeyInAFileOthersCanReadIsWarnedOfOnce) {
  const std::string keys = R"({"API_KEY": ")" + kKey + R"(", "SECRET_KEY": ")" + kSecret + R"("})";
  struct Case {
    const char* what;
    std::string text;
    mode_t mode;
    long warned;
  };
  const Case cases[] = {
      {"both keys, world-readable", keys, 0644, 1},
      {"both keys, group-readable", keys, 0640, 1},
      {"both keys, readable by others only", keys, 0604, 1},
      {"one key, world-readable", R"({"SECRET_KEY": ")" + kSecret + R"("})", 0644, 1},
      {"a key of the wrong form is still a key", R"({"API_KEY": "not-hex"})", 0644, 1},
      {"both keys, owner only", keys, 0600, 0},
      {"both keys, owner read-only", keys, 0400, 0},
      {"no keys, world-readable", R"({"leaderboardId": "board"})", 0644, 0},
      {"empty keys, world-readable", R"({"API_KEY": "", "SECRET_KEY": ""})", 0644, 0},
      {"not an object, world-readable", "[1, 2]", 0644, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clearConsole();
    const app::FixedSettings settings = app::loadFixedSettings(write(c.text, c.mode));
    EXPECT_EQ(linesWith("WARNING"), c.warned);
    for (const auto& line : consoleLines()) {
      EXPECT_EQ(line.find(kKey), std::string::npos) << line;
      EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
    if (c.warned) {
      EXPECT_EQ(linesWith("chmod 600"), 1) << "the warning says how to mend it";
    }
  }
  // The keys are taken all the same: the warning changes nothing else.
  clearConsole();
  EXPECT_TRUE(app::loadFixedSettings(write(keys, 0644)).hasCloudCredentials());
}

}  // namespace
