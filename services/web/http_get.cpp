/*
 * Runs one GET at a time without blocking, polled by its owner. start() sets up a transfer and
 * step() advances it, returning the reply once when it ends. A request refused before sending is
 * stored and also comes out of step(), so callers handle failures in one place.
 */
#include "services/web/http_get.h"

#include "services/online/jid.h"
#include "services/web/curl_library.h"

namespace services::web {
namespace {

// "[::1]:8080" gives "::1" and "localhost:8080" gives "localhost"; without a port the whole text
// is the host.
std::string hostOf(const std::string& hostAndPort) {
  if (!hostAndPort.empty() && hostAndPort.front() == '[') return hostAndPort.substr(1, hostAndPort.find(']') - 1);
  return hostAndPort.substr(0, hostAndPort.find(':'));
}

}  // namespace

std::string schemeFor(const std::string& hostAndPort) {
  return services::online::isLoopbackHost(hostOf(hostAndPort)) ? "http://" : "https://";
}

struct HttpGet::Impl {
  const CurlLibrary* curl = nullptr;  // opened at the first request
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  std::string body;
  bool tooBig = false;
  std::optional<HttpReply> refused;  // a URL turned away before it was sent

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    auto* impl = static_cast<Impl*>(self);
    const size_t bytes = size * count;
    // Checked before appending, so the body never exceeds kMaxBody; a body of exactly that size
    // passes.
    if (impl->body.size() + bytes > kMaxBody) {
      impl->tooBig = true;
      return 0;  // aborts the transfer
    }
    impl->body.append(data, bytes);
    return bytes;
  }

  // The easy handle must leave the multi handle before it is freed. The multi handle stays for the
  // next request, and a second call does nothing.
  void drop() {
    if (easy) {
      curl->multi_remove_handle(multi, easy);
      curl->easy_cleanup(easy);
      easy = nullptr;
    }
  }
};

HttpGet::HttpGet() : impl_(std::make_unique<Impl>()) {}

HttpGet::~HttpGet() {
  impl_->drop();
  if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

bool HttpGet::busy() const { return impl_->easy != nullptr || impl_->refused.has_value(); }

void HttpGet::start(const std::string& url, std::chrono::milliseconds timeout) {
  // Starting while busy abandons the earlier request, whose reply is never delivered.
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
  if (!impl_->multi) {
    impl_->curl = curlLibrary();
    if (impl_->curl) impl_->multi = impl_->curl->multi_init();
  }
  const CurlLibrary* curl = impl_->curl;
  CURL* easy = impl_->multi ? curl->easy_init() : nullptr;
  if (!easy) {
    impl_->refused = HttpReply{.networkError = true, .error = "no request could be made"};
    return;
  }
  curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
  // A redirect is not followed: its 3xx status comes back as the reply.
  curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // libcurl takes zero as no time limit.
  curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Impl::onData);
  curl->easy_setopt(easy, CURLOPT_WRITEDATA, impl_.get());
  curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  impl_->easy = easy;
  curl->multi_add_handle(impl_->multi, easy);
}

std::optional<HttpReply> HttpGet::step() {
  if (impl_->refused) {
    auto reply = std::move(impl_->refused);
    // Moving out of an optional leaves it engaged; without the reset busy() would stay true and
    // step() would answer again.
    impl_->refused.reset();
    return reply;
  }
  if (!impl_->easy) return std::nullopt;
  const CurlLibrary* curl = impl_->curl;
  int running = 0;
  curl->multi_perform(impl_->multi, &running);
  int queued = 0;
  while (CURLMsg* msg = curl->multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE || msg->easy_handle != impl_->easy) continue;
    HttpReply reply;
    if (msg->data.result != CURLE_OK) {
      reply.networkError = true;
      // An aborted write reaches us as a general write error, so the flag set in onData supplies
      // the real cause.
      reply.error = impl_->tooBig ? "the reply is too long" : curl->easy_strerror(msg->data.result);
    } else {
      curl->easy_getinfo(impl_->easy, CURLINFO_RESPONSE_CODE, &reply.status);
      reply.body = std::move(impl_->body);
    }
    // Comes after the last use of msg, which does not survive removing its handle.
    impl_->drop();
    return reply;
  }
  return std::nullopt;
}

}  // namespace services::web
