/*
 * Runs one GET at a time on a libcurl multi handle: start() checks the URL and sets up an easy
 * handle, then repeated step() calls move the transfer on and hand its reply out once. A request
 * turned away in start() waits in `refused`, so that failure too reaches the caller through
 * step(). busy() stays true until the reply has been handed out.
 */
#include "services/web/http_get.h"

#include <curl/curl.h>

#include <mutex>

#include "services/online/jid.h"

namespace services::web {
namespace {

void initialiseCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// "[::1]:8080" gives "::1" and "localhost:8080" gives "localhost"; without a colon, find returns
// npos and the whole string is kept.
std::string hostOf(const std::string& hostAndPort) {
  if (!hostAndPort.empty() && hostAndPort.front() == '[') return hostAndPort.substr(1, hostAndPort.find(']') - 1);
  return hostAndPort.substr(0, hostAndPort.find(':'));
}

}  // namespace

std::string schemeFor(const std::string& hostAndPort) {
  return services::online::isLoopbackHost(hostOf(hostAndPort)) ? "http://" : "https://";
}

struct HttpGet::Impl {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string body;
  bool tooBig = false;
  std::optional<HttpReply> refused;  // a URL turned away before it was sent

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    const size_t bytes = size * count;
    // Tested before appending, so the body never grows past kMaxBody; exactly 65536 bytes still
    // pass. The short return makes libcurl fail the transfer, and tooBig lets step() name the
    // cause.
    if (impl->body.size() + bytes > kMaxBody) {
      impl->tooBig = true;
      return 0;  // aborts the transfer
    }
    impl->body.append(data, bytes);
    return bytes;
  }

  void drop() {
    if (easy) {
      // The easy handle must leave the multi handle before it is freed.
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      easy = nullptr;
    }
  }
};

HttpGet::HttpGet() : impl_(std::make_unique<Impl>()) {
  initialiseCurl();
  impl_->multi = curl_multi_init();
}

HttpGet::~HttpGet() {
  impl_->drop();
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

bool HttpGet::busy() const { return impl_->easy != nullptr || impl_->refused.has_value(); }

void HttpGet::start(const std::string& url, std::chrono::milliseconds timeout) {
  impl_->drop();
  impl_->body.clear();
  impl_->tooBig = false;
  impl_->refused.reset();
  const bool https = url.starts_with("https://");
  const bool http = url.starts_with("http://");
  const std::string rest = url.substr(https ? 8 : http ? 7 : 0);
  const std::string host = hostOf(rest.substr(0, rest.find('/')));
  if (!(https || (http && services::online::isLoopbackHost(host)))) {
    impl_->refused = HttpReply{.networkError = true, .error = "plain http only to loopback"};
    return;
  }
  CURL* easy = curl_easy_init();
  if (!easy) {
    impl_->refused = HttpReply{.networkError = true, .error = "no request could be made"};
    return;
  }
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, impl_.get());
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  impl_->easy = easy;
  curl_multi_add_handle(impl_->multi, easy);
}

std::optional<HttpReply> HttpGet::step() {
  if (impl_->refused) {
    auto reply = std::move(impl_->refused);
    // A moved-from optional still holds a value; without the reset busy() would stay true and the
    // next step would return an emptied reply.
    impl_->refused.reset();
    return reply;
  }
  if (!impl_->easy) return std::nullopt;
  int running = 0;
  curl_multi_perform(impl_->multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE || msg->easy_handle != impl_->easy) continue;
    HttpReply reply;
    if (msg->data.result != CURLE_OK) {
      reply.networkError = true;
      reply.error = impl_->tooBig ? "the reply is too long" : curl_easy_strerror(msg->data.result);
    } else {
      curl_easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &reply.status);
      reply.body = std::move(impl_->body);
    }
    // Comes last because the status is read from the easy handle, and removing that handle also
    // invalidates msg.
    impl_->drop();
    return reply;
  }
  return std::nullopt;
}

}  // namespace services::web
