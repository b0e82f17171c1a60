#include "battle/random_number.h"

#include <cctype>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/scope.h"
#include "services/web/http_get.h"

namespace battle {

RandomNumber randomNumber;

void setUpRandomNumber(const std::string& host) {
  randomNumber = RandomNumber{};
  randomNumber.host = host;
}

std::string randomNumberUrl(const std::string& host) {
  return services::web::schemeFor(host) + host + kRandomNumberPath + "?" + kRandomNumberQuery;
}

namespace {

std::string stripped(std::string_view text) {
  std::string out;
  for (char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) out += c;
  return out;
}

// One fetch: its request, its failure count and its per-frame watch.
struct Fetch {
  services::web::HttpGet http;
  int failures = 0;
  engine::Scope scope = engine::Scope::open();

  void send() {
    http.start(randomNumberUrl(randomNumber.host),
               std::chrono::milliseconds(randomNumber.timeoutMs));
  }

  // onRandomNumberReply: what a finished request leaves in the record.
  static void onReply(const services::web::HttpReply& reply) {
    if (reply.networkError) {
      engine::print("Network error: " + reply.error);
      randomNumber.isError = true;
      return;
    }
    engine::print("RESPONSE: " + std::to_string(reply.status) + " " + reply.body);
    const std::string text = stripped(reply.body);
    engine::print(text);
    const auto value = readRandomNumberReply(reply.status, reply.body);
    if (!value) {
      engine::print("Bad reply: not ten dice rolls");
      randomNumber.isError = true;
      return;
    }
    randomNumber.number = *value;
    engine::print("randomNumber.number = " + std::to_string(*value));
  }

  // numberRetryWatch, once a frame.
  void watch() {
    if (auto reply = http.step()) onReply(*reply);
    if (randomNumber.isError) {
      randomNumber.isError = false;
      ++failures;
      engine::print("error found resubmitting request " + std::to_string(failures));
      if (failures >= kRandomNumberTries) {
        randomNumber.number = std::string("error");
        engine::print("error randomNumber server down");
      } else {
        send();
        return;
      }
    }
    if (!std::holds_alternative<std::monostate>(randomNumber.number)) {
      engine::print("random number downloaded");
      scope.close();
    }
  }
};

}  // namespace

namespace {

// The watches of the fetches under way (a finished one is closed already).
std::vector<engine::Scope>& fetchScopes() {
  static std::vector<engine::Scope> scopes;
  return scopes;
}

}  // namespace

void RandomNumber::cancelFetches() {
  for (engine::Scope& scope : fetchScopes()) scope.close();
  fetchScopes().clear();
}

void RandomNumber::getRandomNumber() {
  engine::print("getting random number");
  auto fetch = std::make_shared<Fetch>();
  std::erase_if(fetchScopes(), [](const engine::Scope& scope) { return !scope.isOpen(); });
  fetchScopes().push_back(fetch->scope);
  fetch->send();
  // The scope's listener holds the fetch; closing the scope lets it go.
  fetch->scope.onEnterFrame([fetch](const engine::FrameEvent&) {
    auto keep = fetch;  // the close at the end lets the listener (and its copy) go
    keep->watch();
  });
}

}  // namespace battle
