#include "lobby/cloud_client.h"

#include "engine/input/events.h"

namespace lobby {
namespace {

// The loop's listener in the running engine (0 before set-up).
engine::ListenerId loopListener = 0;

}  // namespace

CloudClient cloudClient;

void CloudClient::init(std::string applicationKey, std::string signingSecret) {
  applicationKey_ = std::move(applicationKey);
  signingSecret_ = std::move(signingSecret);
  initialised_ = true;
}

bool CloudClient::holdsCredentials(std::string_view applicationKey, std::string_view signingSecret) const {
  return initialised_ && applicationKey_ == applicationKey && signingSecret_ == signingSecret;
}

void CloudClient::process() { ++polls_; }

void cloudClientLoop() { cloudClient.process(); }

void setUpCloudClient(std::string applicationKey, std::string signingSecret) {
  cloudClient = CloudClient{};
  cloudClient.init(std::move(applicationKey), std::move(signingSecret));
  // Ids are never reused, so removing the listener of an engine that is gone
  // does nothing.
  engine::runtime::removeListener(loopListener);
  loopListener = engine::runtime::addEnterFrameListener([](const engine::FrameEvent&) { cloudClientLoop(); });
}

}  // namespace lobby
