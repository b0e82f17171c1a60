#include "tests/online_server/raw_client.h"

#include <poll.h>

#include <functional>

#include "services/online/xmpp_support.h"

namespace test {

namespace {

std::string textOf(xmpp_stanza_t* stanza) {
  char* buffer = nullptr;
  size_t length = 0;
  if (xmpp_stanza_to_text(stanza, &buffer, &length) != XMPP_EOK) return {};
  std::string text(buffer, length);
  // The buffer was allocated through the stanza's context and has to be freed through it, after
  // the copy.
  xmpp_free(xmpp_stanza_get_context(stanza), buffer);
  return text;
}

}  // namespace

RawClient::RawClient(const OnlineServer& server) : port_(server.port()) {
  services::online::initialiseXmppLibrary();
  ctx_ = xmpp_ctx_new(nullptr, nullptr);
}

RawClient::~RawClient() {
  if (conn_) {
    if (connected_) xmpp_disconnect(conn_);
    xmpp_conn_release(conn_);
  }
  xmpp_ctx_free(ctx_);
}

// Handlers go with the released connection, but answers_ and presences_ keep what earlier
// connections filed.
void RawClient::freshConnection() {
  if (conn_) {
    if (connected_) xmpp_disconnect(conn_);
    xmpp_conn_release(conn_);
  }
  conn_ = xmpp_conn_new(ctx_);
  xmpp_conn_set_flags(conn_, XMPP_CONN_FLAG_DISABLE_TLS | XMPP_CONN_FLAG_DISABLE_SM);
  connected_ = ended_ = false;
  xmpp_handler_add(conn_, &RawClient::onStanza, nullptr, nullptr, nullptr, this);
}

void RawClient::onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int, xmpp_stream_error_t*, void* self) {
  auto* c = static_cast<RawClient*>(self);
  if (status == XMPP_CONN_RAW_CONNECT) {
    xmpp_handler_add(conn, &RawClient::onFeatures, "http://etherx.jabber.org/streams", "features", nullptr, c);
    xmpp_conn_open_stream_default(conn);
  } else if (status == XMPP_CONN_CONNECT) {
    // On a raw stream this event comes before the features, so a registration leaves connected_ to
    // onFeatures.
    if (!c->registering_) c->connected_ = true;
  } else {
    c->connected_ = false;
    c->ended_ = true;
  }
}

int RawClient::onFeatures(xmpp_conn_t* conn, xmpp_stanza_t*, void* self) {
  auto* c = static_cast<RawClient*>(self);
  c->connected_ = true;
  xmpp_send_raw(conn, c->registration_.data(), c->registration_.size());
  // Returning 0 removes the handler, so the registration goes out once per stream.
  return 0;
}

int RawClient::onStanza(xmpp_conn_t*, xmpp_stanza_t* stanza, void* self) {
  auto* c = static_cast<RawClient*>(self);
  const char* id = xmpp_stanza_get_id(stanza);
  const char* from = xmpp_stanza_get_from(stanza);
  Answer answer;
  const char* name = xmpp_stanza_get_name(stanza);
  const char* type = xmpp_stanza_get_type(stanza);
  answer.name = name ? name : "";
  answer.type = type ? type : "";
  if (answer.type == "error") answer.condition = services::online::errorCondition(stanza);
  answer.text = textOf(stanza);
  // Copied, not moved, because the same stanza may also be filed by id below.
  if (from && answer.name == "presence") c->presences_[from] = answer;
  if (id) c->answers_[id] = std::move(answer);
  return 1;
}

bool RawClient::stepUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // The condition is tested before the clock, so one met during the last step still counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    xmpp_run_once(ctx_, 1);
  }
  return true;
}

bool RawClient::signIn(const std::string& node, const std::string& password) {
  registering_ = false;
  freshConnection();
  jid_ = node + "@localhost";
  xmpp_conn_set_jid(conn_, (jid_ + "/raw").c_str());
  xmpp_conn_set_pass(conn_, password.c_str());
  if (xmpp_connect_client(conn_, "127.0.0.1", static_cast<unsigned short>(port_), &RawClient::onConnection, this) !=
      XMPP_EOK)
    return false;
  // A refusal sets ended_, which stops the wait early; the last test turns that into false.
  return stepUntil([&] { return connected_ || ended_; }, std::chrono::seconds(10)) && connected_;
}

std::string RawClient::registerInBand(const std::string& node, const std::string& password) {
  registering_ = true;
  freshConnection();
  xmpp_conn_set_jid(conn_, "localhost");
  const std::string id = "register-" + node;
  registration_ = "<iq type='set' id='" + id + "'><query xmlns='jabber:iq:register'><username>" + node +
                  "</username><password>" + password + "</password></query></iq>";
  // The same node gives the same id, so an older answer would end the wait before the server
  // replied.
  answers_.erase(id);
  if (xmpp_connect_raw(conn_, "127.0.0.1", static_cast<unsigned short>(port_), &RawClient::onConnection, this) !=
      XMPP_EOK)
    return "no connection";
  const bool answered = stepUntil([&] { return answers_.count(id) || ended_; }, std::chrono::seconds(10));
  std::string result = "no answer";
  if (answered && answers_.count(id)) result = answers_[id].type == "result" ? "" : answers_[id].condition;
  xmpp_disconnect(conn_);
  // The disconnect needs the loop to run before it completes; the result is already settled, so
  // running out of time here changes nothing.
  stepUntil([&] { return ended_; }, std::chrono::seconds(2));
  return result;
}

void RawClient::send(const std::string& xml) {
  if (conn_) xmpp_send_raw(conn_, xml.data(), xml.size());
}

// Answers stay filed after reading, so an id used twice on one client returns the earlier answer
// at once.
Answer RawClient::answerTo(const std::string& id, std::chrono::milliseconds limit) {
  stepUntil([&] { return answers_.count(id) > 0 || ended_; }, limit);
  const auto found = answers_.find(id);
  return found == answers_.end() ? Answer{} : found->second;
}

Answer RawClient::enter(const std::string& occupant, const std::string& extra) {
  const std::string id = "enter-" + std::to_string(++enters_);
  // An earlier presence from this occupant would otherwise satisfy the wait below.
  presences_.erase(occupant);
  send("<presence id='" + id + "' to='" + occupant + "'><x xmlns='http://jabber.org/protocol/muc'/>" + extra +
       "</presence>");
  stepUntil([&] { return answers_.count(id) > 0 || presences_.count(occupant) > 0 || ended_; }, std::chrono::seconds(5));
  // A reply carrying the id is preferred; one without it is still found by its sender.
  if (answers_.count(id)) return answers_[id];
  if (presences_.count(occupant)) return presences_[occupant];
  return {};
}

void RawClient::pumpFor(std::chrono::milliseconds time) {
  const auto until = std::chrono::steady_clock::now() + time;
  // The limit is a second longer so that the clock condition ends the wait: 200 ms gets a limit of
  // 1200 ms. A closed stream does not shorten it.
  stepUntil([&] { return std::chrono::steady_clock::now() >= until; }, time + std::chrono::seconds(1));
}

}  // namespace test
