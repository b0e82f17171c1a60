#include "lobby/cloud_client.h"

#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/input/events.h"
#include "engine/storage/storage.h"
#include "lobby/lobby_state.h"
#include "lobby/lobby_text.h"

namespace lobby {
namespace {

using services::cloud::TransportEvent;
using Kind = TransportEvent::Kind;

// The loop's listener in the running engine (0 before set-up).
engine::ListenerId loopListener = 0;

void logLine(const std::string& line) { engine::print("LOBBY " + line); }

std::string randomPassword() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device device;  // the kernel's generator on Linux
  std::string out;
  // Each draw gives its low four bits as one hex digit, so 32 digits carry 128 bits. A draw ending
  // in 0x2B gives 0x2B & 0xF = 11, the digit b.
  for (int i = 0; i < 32; ++i) out += kDigits[device() & 0xF];
  return out;
}

// The user name of an account, when it is one a player could have typed
// (an account made by hand outside the game may hold anything).
std::optional<std::string> userNameOf(const std::string& account) {
  auto name = services::cloud::userNameOf(account);
  // An unclean name gives the same empty result as an account that maps to no name, so callers
  // have one case to handle.
  if (name && !isCleanText(*name)) return std::nullopt;
  return name;
}

// A stored entry's "pending" mark; anything but true (a file edited by hand
// may hold anything) is none.
bool isPending(const nlohmann::json& entry) {
  const auto it = entry.find("pending");
  return it != entry.end() && it->is_boolean() && it->get<bool>();
}

// Listeners are optional: one that is not set is skipped, where calling an empty std::function
// would throw.
template <typename F>
void call(const F& listener, auto&&... args) {
  if (listener) listener(std::forward<decltype(args)>(args)...);
}

}  // namespace

CloudClient cloudClient;

CloudClient::CloudClient() = default;
CloudClient::~CloudClient() = default;
CloudClient::CloudClient(CloudClient&&) noexcept = default;
CloudClient& CloudClient::operator=(CloudClient&&) noexcept = default;

void CloudClient::init(std::string applicationKey, std::string signingSecret) {
  applicationKey_ = std::move(applicationKey);
  signingSecret_ = std::move(signingSecret);
  initialised_ = true;
}

// False before init for any pair, even two empty strings that would equal the unset members.
bool CloudClient::holdsCredentials(std::string_view applicationKey, std::string_view signingSecret) const {
  return initialised_ && applicationKey_ == applicationKey && signingSecret_ == signingSecret;
}

void CloudClient::setTransport(std::unique_ptr<services::cloud::LobbyTransport> transport) {
  transport_ = std::move(transport);
  wantedName_.clear();
  connectedName_.clear();
  registering_ = connecting_ = registerIfRefused_ = false;
  deferredResult_.reset();
}

// An open transport is not enough: connectedName_ is filled only when handle sees Connected.
// Between connectAs and that event the operations below therefore do nothing.
bool CloudClient::isConnected() const { return transport_ && transport_->connected() && !connectedName_.empty(); }

const std::string& CloudClient::connectedName() const { return connectedName_; }

std::string CloudClient::connectionState() const {
  if (isConnected()) return "connected as " + connectedName_;
  if (connecting_) return "connecting";
  return kNotConnected;
}

// Account file ---------------------------------------------------------------
//
// {"accounts": [{"account": NODE, "password": P, "pending": true?}, ...]}:
// the accounts this installation registered, by node, so a name chosen again
// logs in again. "pending": the registration was under way and the lobby has
// not yet settled the name as its own.

nlohmann::json CloudClient::readAccounts() const {
  if (accountFile_.empty()) return nlohmann::json::array();
  const auto bytes = engine::storage::readFile(accountFile_);
  if (!bytes) return nlohmann::json::array();
  auto doc = nlohmann::json::parse(*bytes, nullptr, false);
  if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_array()) return nlohmann::json::array();
  nlohmann::json accounts = nlohmann::json::array();
  for (auto& entry : doc["accounts"]) {
    if (entry.is_object() && entry.contains("account") && entry["account"].is_string()) {
      accounts.push_back(std::move(entry));
    }
  }
  return accounts;
}

std::optional<CloudClient::StoredAccount> CloudClient::storedAccount(const std::string& userName) const {
  const std::string node = services::cloud::accountOf(userName);
  for (const auto& entry : readAccounts()) {
    if (entry["account"] != node || !entry.contains("password") || !entry["password"].is_string()) continue;
    StoredAccount account{.password = entry["password"].get<std::string>(),
                          .pending = isPending(entry)};
    if (account.password.empty()) return std::nullopt;
    return account;
  }
  return std::nullopt;
}

bool CloudClient::rewriteAccounts(const std::function<void(nlohmann::json& accounts)>& change) {
  if (accountFile_.empty()) return false;
  nlohmann::json accounts = readAccounts();
  change(accounts);
  std::string error;
  // Written at once and flushed: a password is kept before it is used.
  if (!engine::storage::writeFileAtomically(accountFile_, nlohmann::json{{"accounts", accounts}}.dump(), &error,
                                            {.ownerOnly = true})) {
    logLine("ACCOUNT: could not store the account: " + error);
    return false;
  }
  return true;
}

bool CloudClient::storeAccount(const std::string& userName, const std::string& password, bool pending) {
  const std::string node = services::cloud::accountOf(userName);
  return rewriteAccounts([&](nlohmann::json& accounts) {
    nlohmann::json kept = nlohmann::json::array();
    for (auto& entry : accounts) {
      if (entry["account"] == node) continue;
      if (pending) entry.erase("pending");  // one claim at a time: an older one is settled
      kept.push_back(std::move(entry));
    }
    if (!password.empty()) {
      nlohmann::json entry = {{"account", node}, {"password", password}};
      if (pending) entry["pending"] = true;
      kept.push_back(std::move(entry));
    }
    accounts = std::move(kept);
  });
}

bool CloudClient::hasAccountFor(const std::string& userName) const { return storedAccount(userName).has_value(); }

std::optional<std::string> CloudClient::pendingClaim() const {
  for (const auto& entry : readAccounts()) {
    if (!isPending(entry)) continue;
    if (auto name = userNameOf(entry["account"].get<std::string>())) return name;
  }
  return std::nullopt;
}

void CloudClient::settleAccount(const std::string& userName) {
  const auto account = storedAccount(userName);
  if (account && account->pending) storeAccount(userName, account->password);
}

void CloudClient::settleAccounts() {
  if (!pendingClaim()) return;
  rewriteAccounts([](nlohmann::json& accounts) {
    for (auto& entry : accounts) entry.erase("pending");
  });
}

// Connecting -----------------------------------------------------------------

void CloudClient::connectAs(const std::string& userName, bool claiming) {
  if (!transport_ || userName.empty()) return;
  wantedName_ = userName;
  connectedName_.clear();
  connecting_ = true;
  deferredResult_.reset();
  const auto stored = storedAccount(userName);
  registerIfRefused_ = stored && (stored->pending || claiming);
  if (!stored) {
    startRegistration();
    return;
  }
  registering_ = false;
  logLine("CONNECT: signing in as " + userName);
  transport_->connect(
      {.account = services::cloud::accountOf(userName), .password = stored->password, .registerFirst = false});
}

// The password goes to disk first, so that an account the server makes is
// never one whose password nobody kept.
void CloudClient::startRegistration() {
  registering_ = true;
  registerIfRefused_ = false;
  const std::string password = randomPassword();
  logLine("CONNECT: registering the user name " + wantedName_);
  if (!storeAccount(wantedName_, password, /*pending=*/true)) {
    registering_ = connecting_ = false;
    transport_->disconnect();
    deferredResult_ = kResultConnectionError;
    return;
  }
  transport_->connect(
      {.account = services::cloud::accountOf(wantedName_), .password = password, .registerFirst = true});
}

void CloudClient::disconnect() {
  connecting_ = false;
  registering_ = registerIfRefused_ = false;
  deferredResult_.reset();
  connectedName_.clear();
  if (transport_) transport_->disconnect();
}

// Operations -----------------------------------------------------------------

void CloudClient::subscribeLobby() {
  if (isConnected()) transport_->subscribeLobby();
}

void CloudClient::requestOnlineUsers() {
  if (isConnected()) transport_->requestOnlineUsers();
}

void CloudClient::sendPrivateChat(const std::string& userName, const std::string& text) {
  // Without a connection the send is dropped and no listener hears of it, unlike the refusal
  // below. The outcome of a message that is handed over comes later as SendDone.
  if (!isConnected()) return;
  if (text.size() > services::cloud::kMaxMessageBytes || userName.empty()) {
    logLine("SEND: refused a message of " + std::to_string(text.size()) + " bytes");
    call(listeners_.onSendPrivateChatDone, kResultMessageRefused);
    return;
  }
  transport_->sendPrivate(services::cloud::accountOf(userName), text);
}

void CloudClient::deleteRoom(const std::string& roomId) {
  if (roomId.empty() || !isConnected()) return;
  transport_->deleteRoom(roomId);
}

// Events ---------------------------------------------------------------------

void CloudClient::process() {
  ++polls_;
  if (!transport_) return;
  if (deferredResult_) {
    const int result = *deferredResult_;
    deferredResult_.reset();
    call(listeners_.connectDone, result);
  }
  for (const auto& event : transport_->step()) handle(event);
}

void CloudClient::handle(const TransportEvent& event) {
  switch (event.kind) {
    case Kind::Registered:
      if (!registering_) return;
      registering_ = false;
      logLine("CONNECT: registered the user name " + wantedName_);
      return;
    case Kind::RegistrationTaken:
      registering_ = connecting_ = false;
      storeAccount(wantedName_, "");  // the account is somebody else's
      logLine("CONNECT: the user name " + wantedName_ + " is in use");
      call(listeners_.connectDone, kResultNameTaken);
      return;
    case Kind::Connected:
      connecting_ = registerIfRefused_ = false;
      connectedName_ = wantedName_;
      logLine("CONNECT: connected as " + connectedName_);
      call(listeners_.connectDone, kResultSuccess);
      return;
    case Kind::ConnectFailed:
      if (event.refused && registerIfRefused_) {
        // The stored password is not the account's (a pending one: its
        // registration never arrived). Register the name now.
        logLine("CONNECT: the stored password of " + wantedName_ + " was refused; registering the name again");
        startRegistration();
        return;
      }
      if (event.refused && registering_) {
        // The server takes this name from nobody: there is no account.
        connecting_ = registering_ = false;
        storeAccount(wantedName_, "");
        logLine("CONNECT: no connection, " + event.text);
        call(listeners_.connectDone, kResultConnectionError);
        return;
      }
      connecting_ = registering_ = registerIfRefused_ = false;
      // A registration that may have arrived keeps its password, pending.
      if (event.refused) {
        // Retrying a refused password would be refused for ever: forget it
        // and report once.
        logLine("CONNECT: the server refused the login of " + wantedName_);
        storeAccount(wantedName_, "");
        call(listeners_.connectDone, kResultLoginRefused);
        return;
      }
      logLine("CONNECT: no connection, " + event.text);
      call(listeners_.connectDone, kResultConnectionError);
      return;
    case Kind::Disconnected:
      // disconnect() has already reset what it ended, and a connection made
      // since then is not this one.
      if (event.requested) {
        logLine("CONNECT: disconnected");
        return;
      }
      connecting_ = registering_ = false;
      connectedName_.clear();
      logLine("CONNECT: connection lost, " + event.text);
      call(listeners_.connectDone, kResultConnectionError);
      return;
    case Kind::LobbyJoined:
      call(listeners_.onSubscribeLobbyDone, event.ok ? kResultSuccess : kResultConnectionError);
      return;
    case Kind::OnlineUsers: {
      std::vector<std::string> names;
      for (const auto& account : event.accounts) {
        if (auto name = userNameOf(account)) names.push_back(std::move(*name));
      }
      call(listeners_.onGetOnlineUsersDone, kResultSuccess, names);
      return;
    }
    case Kind::PrivateMessage: {
      const auto sender = userNameOf(event.from);
      if (!sender) {
        logLine("MESSAGE: dropped a message from an account that is no user name");
        return;
      }
      call(listeners_.onPrivateChatReceived, *sender, event.text);
      return;
    }
    case Kind::SendDone:
      call(listeners_.onSendPrivateChatDone, event.ok ? kResultSuccess : kResultConnectionError);
      return;
    case Kind::Dropped:
      logLine("MESSAGE: dropped " + event.text);
      return;
  }
}

void cloudClientLoop() {
  // Events are handled first, so runLobbyConnection works with the state they leave in the same
  // frame.
  cloudClient.process();
  runLobbyConnection();
}

void setUpCloudClient(std::string applicationKey, std::string signingSecret) {
  // The fresh client drops the old one's transport and listeners, so both have to be set after
  // this call.
  cloudClient = CloudClient{};
  cloudClient.init(std::move(applicationKey), std::move(signingSecret));
  // Ids are never reused, so removing the listener of an engine that is gone
  // does nothing.
  engine::runtime::removeListener(loopListener);
  // With the old listener removed first, a repeated set-up still runs the loop once a frame.
  loopListener = engine::runtime::addEnterFrameListener([](const engine::FrameEvent&) { cloudClientLoop(); });
}

}  // namespace lobby
