/*
 * Keeps the lobby's connection: it signs in under a user name, registers the name when no password
 * is stored for it, sends messages and turns transport events into listener calls. connectAs
 * starts an attempt and sets the state flags; process, run each frame, feeds the transport's
 * events to handle, which moves the state on and reports the outcome. Passwords are kept in the
 * account file, written once a registration succeeds and removed when a login is refused. After
 * setUpCloudClient a transport must be set before connectAs does anything.
 */
#include "lobby/cloud_client.h"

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

// The names, flags and pending password describe an attempt on the old transport, so they are
// reset with it. The listeners and the account file stay.
void CloudClient::setTransport(std::unique_ptr<services::cloud::LobbyTransport> transport) {
  transport_ = std::move(transport);
  wantedName_.clear();
  connectedName_.clear();
  pendingPassword_.clear();
  registering_ = connecting_ = false;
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
// {"accounts": [{"account": NODE, "password": P}, ...]}: the accounts this
// installation registered, by node, so a name chosen again logs in again.

std::string CloudClient::storedPassword(const std::string& userName) const {
  // An empty result stands for no file, unreadable JSON and an unknown name alike, and connectAs
  // takes it as the sign to register.
  if (accountFile_.empty()) return {};
  const auto bytes = engine::storage::readFile(accountFile_);
  if (!bytes) return {};
  // With exceptions turned off, broken JSON comes back as a discarded value, which fails the
  // is_object test below.
  const auto doc = nlohmann::json::parse(*bytes, nullptr, false);
  if (!doc.is_object() || !doc.contains("accounts") || !doc["accounts"].is_array()) return {};
  const std::string node = services::cloud::accountOf(userName);
  for (const auto& entry : doc["accounts"]) {
    if (entry.is_object() && entry.value("account", "") == node && entry.contains("password") &&
        entry["password"].is_string())
      return entry["password"].get<std::string>();
  }
  return {};
}

// password empty: forgets the name's account.
bool CloudClient::storeAccount(const std::string& userName, const std::string& password) {
  if (accountFile_.empty()) return false;
  nlohmann::json doc = nlohmann::json::object();
  if (const auto bytes = engine::storage::readFile(accountFile_)) {
    auto old = nlohmann::json::parse(*bytes, nullptr, false);
    // Only a document of the expected form is carried over, with its other top-level keys.
    // Anything else is replaced by a new one.
    if (old.is_object() && old.contains("accounts") && old["accounts"].is_array()) doc = std::move(old);
  }
  const std::string node = services::cloud::accountOf(userName);
  nlohmann::json accounts = nlohmann::json::array();
  for (const auto& entry : doc.value("accounts", nlohmann::json::array())) {
    // Dropping the name's old entry before adding the new one leaves at most one entry per node.
    // With a and b on file, storing b keeps a and appends the new b; an empty password leaves just
    // a.
    if (entry.is_object() && entry.value("account", "") != node) accounts.push_back(entry);
  }
  if (!password.empty()) accounts.push_back({{"account", node}, {"password", password}});
  doc["accounts"] = std::move(accounts);
  std::string error;
  // The file holds passwords, hence the owner-only option, and the atomic write keeps a failed
  // save from leaving it half written.
  if (!engine::storage::writeFileAtomically(accountFile_, doc.dump(), &error, {.ownerOnly = true})) {
    logLine("ACCOUNT: could not store the account: " + error);
    return false;
  }
  return true;
}

bool CloudClient::hasAccountFor(const std::string& userName) const { return !storedPassword(userName).empty(); }

// Connecting -----------------------------------------------------------------

void CloudClient::connectAs(const std::string& userName) {
  if (!transport_ || userName.empty()) return;
  wantedName_ = userName;
  connectedName_.clear();
  connecting_ = true;
  std::string password = storedPassword(userName);
  // No stored password means the name has not been registered from here, so an account is created
  // first.
  registering_ = password.empty();
  if (registering_) {
    password = randomPassword();
    // Held in memory until the server confirms with Registered; only then does handle write it to
    // the file.
    pendingPassword_ = password;
    logLine("CONNECT: registering the user name " + userName);
  } else {
    logLine("CONNECT: signing in as " + userName);
  }
  transport_->connect(
      {.account = services::cloud::accountOf(userName), .password = password, .registerFirst = registering_});
}

void CloudClient::disconnect() {
  // The state is reset before the transport is told, so the Disconnected event that answers a
  // requested end has nothing left to change.
  connecting_ = false;
  registering_ = false;
  pendingPassword_.clear();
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
  // Counts every call, also those made while there is no transport.
  ++polls_;
  if (!transport_) return;
  for (const auto& event : transport_->step()) handle(event);
}

void CloudClient::handle(const TransportEvent& event) {
  switch (event.kind) {
    case Kind::Registered:
      // After disconnect() the pending password is gone, so a late confirmation must not reach
      // storeAccount.
      if (!registering_) return;
      registering_ = false;
      if (!storeAccount(wantedName_, pendingPassword_)) {
        // Without its password the account would be lost: report an error.
        pendingPassword_.clear();
        connecting_ = false;
        transport_->disconnect();
        call(listeners_.connectDone, kResultConnectionError);
        return;
      }
      pendingPassword_.clear();
      logLine("CONNECT: registered the user name " + wantedName_);
      // Registration is only the halfway point: connecting_ stays set, and connectDone waits for
      // Connected or a failure.
      return;
    case Kind::RegistrationTaken:
      registering_ = connecting_ = false;
      pendingPassword_.clear();
      logLine("CONNECT: the user name " + wantedName_ + " is in use");
      call(listeners_.connectDone, kResultNameTaken);
      return;
    case Kind::Connected:
      connecting_ = false;
      connectedName_ = wantedName_;
      logLine("CONNECT: connected as " + connectedName_);
      call(listeners_.connectDone, kResultSuccess);
      return;
    case Kind::ConnectFailed:
      connecting_ = registering_ = false;
      pendingPassword_.clear();
      // Only a refusal forgets the password. After a network failure it stays on file, and the
      // next connectAs signs in with it again.
      if (event.refused) {
        // Retrying a refused password would be refused for ever: forget it
        // and report once.
        logLine("CONNECT: the server refused the login of " + wantedName_);
        // An empty password removes the entry, so the next connectAs for this name registers it
        // anew.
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
      // connectDone also reports a connection lost after it had succeeded, so one connectAs can
      // lead to more than one call.
      call(listeners_.connectDone, kResultConnectionError);
      return;
    case Kind::LobbyJoined:
      call(listeners_.onSubscribeLobbyDone, event.ok ? kResultSuccess : kResultConnectionError);
      return;
    case Kind::OnlineUsers: {
      std::vector<std::string> names;
      for (const auto& account : event.accounts) {
        // Accounts without a usable name are left out and the rest still count as a success, so
        // the list may be empty.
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
