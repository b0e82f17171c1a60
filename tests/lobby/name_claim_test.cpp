// The user-name claim and the account file: the password is on disk,
// pending, before the registration is handed to the connection, and a
// claim that a run left under way is finished at the next start, whatever
// the server made of it. An erased name is not claimed again behind the
// player's back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/storage/storage.h"
#include "save/save_stores.h"
#include "tests/lobby/fake_transport.h"

namespace test {
namespace {

using lobby::NameClaimState;

class NameClaimTest : public LobbyTest {
 protected:
  std::filesystem::path accountFile() const { return documents() / "lobbyAccounts.json"; }
  // The file's entry for the name: {} when there is none.
  nlohmann::json entryFor(const std::string& name) const {
    const auto bytes = engine::storage::readFile(accountFile());
    if (!bytes) return nlohmann::json::object();
    const auto doc = nlohmann::json::parse(*bytes, nullptr, false);
    if (!doc.is_object() || !doc.contains("accounts")) return nlohmann::json::object();
    for (const auto& e : doc["accounts"]) {
      if (e.value("account", "") == services::cloud::accountOf(name)) return e;
    }
    return nlohmann::json::object();
  }
  // The claim as the user-name screen's YES makes it.
  void claim(const std::string& name) {
    lobby::claimUserName(name);
    lobby::cloudClient.disconnect();
    lobby::connectCloudClient();
  }
  // The next start of the game: a new connection over the same files.
  void restart() {
    lobby::resetLobbyState();
    auto fake = std::make_unique<FakeTransport>();
    transport = fake.get();
    lobby::setUpLobbyConnection({.accountFile = accountFile(), .operatorName = "VOXA-DEV"}, std::move(fake));
    lobby::startUpConnectCloudClient();
    advanceFrames(1);
  }
};

TEST_F(NameClaimTest, ThePasswordIsKeptBeforeTheRegistrationLeavesAndSettledOnceTheNameIsSaved) {
  claim("Dana");
  ASSERT_EQ(transport->connects.size(), 1u);
  ASSERT_TRUE(transport->connects[0].registerFirst);
  // Already on disk when the transport was asked to register.
  EXPECT_EQ(entryFor("Dana").value("password", ""), transport->connects[0].password);
  EXPECT_EQ(entryFor("Dana").value("pending", false), true);
  transport->arrive({.kind = TransportKind::Registered});
  advanceFrames(1);
  EXPECT_EQ(entryFor("Dana").value("pending", false), true) << "the name is not saved yet";
  transport->arrive({.kind = TransportKind::Connected});
  advanceFrames(1);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Accepted);
  EXPECT_EQ(save::getNewNewSaveArray(7), "Dana");
  EXPECT_FALSE(entryFor("Dana").contains("pending"));
  EXPECT_EQ(entryFor("Dana").value("password", ""), transport->connects[0].password);
  // Settled: the next start signs in under the saved name, no claim.
  restart();
  ASSERT_EQ(transport->connects.size(), 1u);
  EXPECT_FALSE(transport->connects[0].registerFirst);
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::None);
}

// The run ended after the registration was handed over: at the next start
// the claim goes on with the kept password, and ends as the server says.
TEST_F(NameClaimTest, AClaimLeftUnderWayIsFinishedAtTheNextStart) {
  struct Case {
    const char* what;
    bool registrationArrived;  // the server made the account with the kept password
    bool takenMeanwhile;       // else somebody else registered the name since
    NameClaimState outcome;
    const char* savedName;
  };
  const Case cases[] = {
      {"the registration arrived", true, false, NameClaimState::Accepted, "Dana"},
      {"it never arrived", false, false, NameClaimState::Accepted, "Dana"},
      {"it never arrived and the name was taken since", false, true, NameClaimState::Taken, "Old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(accountFile());
    save::setNewNewSaveArray(7, "Old");
    restart();
    claim("Dana");
    const std::string kept = transport->connects.back().password;
    ASSERT_TRUE(transport->connects.back().registerFirst);
    advanceFrames(1);  // ended here: no answer was read

    restart();
    ASSERT_FALSE(transport->connects.empty());
    EXPECT_EQ(lobby::nameClaim().state, NameClaimState::Waiting);
    EXPECT_EQ(transport->connects[0].account, services::cloud::accountOf("Dana"));
    EXPECT_FALSE(transport->connects[0].registerFirst) << "the kept password is tried first";
    EXPECT_EQ(transport->connects[0].password, kept);
    if (c.registrationArrived) {
      transport->arrive({.kind = TransportKind::Connected});
    } else {
      transport->arrive({.kind = TransportKind::ConnectFailed, .refused = true});
      advanceFrames(1);
      ASSERT_EQ(transport->connects.size(), 2u);
      EXPECT_TRUE(transport->connects[1].registerFirst);
      EXPECT_EQ(entryFor("Dana").value("password", ""), transport->connects[1].password);
      EXPECT_EQ(entryFor("Dana").value("pending", false), true);
      if (c.takenMeanwhile) {
        transport->arrive({.kind = TransportKind::RegistrationTaken});
      } else {
        transport->arrive({.kind = TransportKind::Registered});
        transport->arrive({.kind = TransportKind::Connected});
      }
    }
    advanceFrames(2);
    EXPECT_EQ(lobby::nameClaim().state, c.outcome);
    EXPECT_EQ(save::getNewNewSaveArray(7), c.savedName);
    EXPECT_EQ(lobby::cloudClient.pendingClaim(), std::nullopt) << "nothing is left under way";
    EXPECT_EQ(lobby::cloudClient.hasAccountFor("Dana"), c.outcome == NameClaimState::Accepted);
  }
}

TEST_F(NameClaimTest, AnErasedNameIsNotClaimedAgainAtTheNextStartButCanBeClaimedOnTheScreen) {
  claim("Dana");
  const std::string kept = transport->connects.back().password;
  transport->arrive({.kind = TransportKind::Registered});
  advanceFrames(1);
  // No answer to the login; the player erases the name meanwhile.
  lobby::eraseLobbyLists();
  save::setNewNewSaveArray(7, nlohmann::json());
  restart();
  EXPECT_TRUE(transport->connects.empty());
  EXPECT_EQ(lobby::nameClaim().state, NameClaimState::None);
  // Claimed again: the kept password signs in, or a refused one registers.
  claim("Dana");
  ASSERT_EQ(transport->connects.size(), 1u);
  EXPECT_FALSE(transport->connects[0].registerFirst);
  EXPECT_EQ(transport->connects[0].password, kept);
  transport->arrive({.kind = TransportKind::ConnectFailed, .refused = true});
  advanceFrames(1);
  ASSERT_EQ(transport->connects.size(), 2u);
  EXPECT_TRUE(transport->connects[1].registerFirst);
}

TEST_F(NameClaimTest, AnAccountFileEditedByHandIsReadAsFarAsItMakesSense) {
  // Entries of the wrong shape are passed over; none of them is a claim.
  const std::string dana = services::cloud::accountOf("Dana");
  ASSERT_TRUE(engine::storage::writeFileAtomically(
      accountFile(), R"({"accounts":[3, {"account": 7}, {"account":")" + dana +
                         R"(", "password": 5, "pending": "yes"}, {"account":")" + services::cloud::accountOf("Bo") +
                         R"(", "password": "p", "pending": 1}]})"));
  restart();
  EXPECT_EQ(lobby::cloudClient.pendingClaim(), std::nullopt);
  EXPECT_TRUE(transport->connects.empty());
  EXPECT_FALSE(lobby::cloudClient.hasAccountFor("Dana"));
  EXPECT_TRUE(lobby::cloudClient.hasAccountFor("Bo"));
  claim("Dana");
  ASSERT_EQ(transport->connects.size(), 1u);
  EXPECT_TRUE(transport->connects[0].registerFirst);
  EXPECT_EQ(entryFor("Bo").value("password", ""), "p") << "the others are kept";
}

}  // namespace
}  // namespace test
