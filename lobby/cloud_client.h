#pragma once
// cloudClient: the multiplayer cloud client of the online lobby, made while
// the app loads with the service's application key and signing secret, and
// polled every frame for the whole run by cloudClientLoop.
//
// No connection is made at load. Until the lobby connects it to the online
// server the client stays inert: it reports "not connected" and a poll has
// no traffic to process.
//
// SECRET: the application key and the signing secret are credentials. The
// client keeps them to itself; nothing here prints, logs or returns them.
#include <cstdint>
#include <string>
#include <string_view>

namespace lobby {

inline constexpr const char* kNotConnected = "not connected";

class CloudClient {
 public:
  // Takes the credentials; connects nowhere.
  void init(std::string applicationKey, std::string signingSecret);
  bool isInitialised() const { return initialised_; }
  // Both credentials were given (the settings may leave them empty).
  bool hasCredentials() const { return !applicationKey_.empty() && !signingSecret_.empty(); }
  // Whether these are the credentials it holds; tells nothing else.
  bool holdsCredentials(std::string_view applicationKey, std::string_view signingSecret) const;

  bool isConnected() const { return false; }
  std::string connectionState() const { return kNotConnected; }

  // Processes pending traffic and callbacks; without a connection there
  // are none.
  void process();
  // How many polls it has had (one per frame once the loop is installed).
  std::uint64_t pollCount() const { return polls_; }

 private:
  std::string applicationKey_;
  std::string signingSecret_;
  bool initialised_ = false;
  std::uint64_t polls_ = 0;
};

// The one client of the run.
extern CloudClient cloudClient;

// The per-frame listener: lets cloudClient process its traffic.
void cloudClientLoop();

// Start-up: makes cloudClient afresh with the credentials and installs
// cloudClientLoop as a per-frame listener for the rest of the run (a second
// set-up replaces the listener of the first).
void setUpCloudClient(std::string applicationKey, std::string signingSecret);

}  // namespace lobby
