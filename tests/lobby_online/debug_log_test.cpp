// The XMPP debug log (VOXA_XMPP_DEBUG=1) of the real game against a real
// server: the games service's account and a lobby user name are registered
// in a first run and logged into in a second; the raw stanzas are printed,
// but no password, and no SASL payload, comes out in either run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "services/cloud/lobby_transport.h"
#include "tests/lobby_online/name_claim_script.h"
#include "tests/support/build_paths.h"
#include "tests/support/online_copies.h"
#include "tests/support/online_server.h"
#include "tests/support/run_program.h"
#include "tests/support/stored_saves.h"
#include "tests/support/temp_dir.h"

namespace test {
namespace {

bool has(const std::string& log, const std::string& part) { return log.find(part) != std::string::npos; }

// A run of the copy with the debug log on; its output (stdout and stderr).
std::string runWithDebugLog(const GameCopy& copy, double ms) {
  const std::vector<std::string> args = {voxaBinary().string(), "--headless", "--realtime",
                                         "--data-dir", copy.data.string(), "--script", copy.script.string(),
                                         "--ms", std::to_string(static_cast<long long>(ms))};
  const int status = runProgram(args, {"XDG_CONFIG_HOME=" + copy.config.string(), "VOXA_XMPP_DEBUG=1"}, copy.output);
  EXPECT_EQ(status, 0);
  return readText(copy.output);
}

std::string storedPassword(const std::filesystem::path& file, const char* listKey) {
  const auto doc = readJson(file);
  if (listKey == nullptr) return doc.is_object() ? doc.value("password", "") : "";
  if (!doc.is_object() || !doc.contains(listKey) || doc[listKey].empty()) return "";
  return doc[listKey][0].value("password", "");
}

TEST(XmppDebugLog, ShowsTheStanzasButNoPasswordWhileRegisteringAndLoggingIn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "real-time runs go once per CI run, in the dev preset";
#endif
  ASSERT_TRUE(std::filesystem::exists(voxaBinary())) << voxaBinary();
  OnlineServer server;
  ASSERT_TRUE(server.ready()) << server.output();
  TempDir root("voxa-debug-log");
  GameCopy copy = prepareCopy(root, "Dana", takeNameScript("Dana"), server, {{"onlineNickname", "Dana"}});

  const std::string first = runWithDebugLog(copy, 11000);
  ASSERT_TRUE(has(first, "LOBBY CONNECT: connected as Dana")) << first;
  const std::string games = storedPassword(copy.data / "onlineAccount.json", nullptr);
  const std::string lobby = storedPassword(copy.data / "lobbyAccounts.json", "accounts");
  ASSERT_FALSE(games.empty()) << "the games service registered its account";
  ASSERT_FALSE(lobby.empty()) << "the lobby registered the user name";

  // A second start logs both in with the stored passwords.
  std::ofstream(copy.script, std::ios::trunc) << "";
  const std::string second = runWithDebugLog(copy, 5000);
  ASSERT_TRUE(has(second, "LOBBY CONNECT: connected as Dana")) << second;

  for (const std::string* log : {&first, &second}) {
    SCOPED_TRACE(log == &first ? "registering" : "logging in");
    // The log is on: the stanzas of both connections are there.
    EXPECT_TRUE(has(*log, "SENT:")) << *log;
    EXPECT_TRUE(has(*log, "mechanism=")) << "the SASL exchange is logged, its payload hidden";
    EXPECT_FALSE(has(*log, games)) << "the games service's password";
    EXPECT_FALSE(has(*log, lobby)) << "the lobby account's password";
  }
  // Both registrations are in the log, each password hidden: the lobby's
  // (its user name's account) and the games service's.
  EXPECT_TRUE(has(first, "<username>" + services::cloud::accountOf("Dana") + "</username><password>[hidden]</password>"))
      << first;
  std::size_t hidden = 0;
  for (std::size_t at = 0; (at = first.find("</username><password>[hidden]</password>", at)) != std::string::npos; ++at) {
    ++hidden;
  }
  EXPECT_GE(hidden, 2u) << first;
  // What SASL carries is hidden in both directions, whatever the server offers.
  for (const char* element : {"auth", "challenge", "response", "success"}) {
    for (const std::string* log : {&first, &second}) {
      std::size_t at = 0;
      while ((at = log->find(std::string("<") + element + " ", at)) != std::string::npos) {
        const std::size_t close = log->find('>', at);
        ASSERT_NE(close, std::string::npos);
        const std::string after = log->substr(close + 1, 9);
        if (log->compare(close - 1, 1, "/") != 0) {
          EXPECT_EQ(after.substr(0, 8), "[hidden]") << log->substr(at, 200);
        }
        at = close;
      }
    }
  }
}

}  // namespace
}  // namespace test
