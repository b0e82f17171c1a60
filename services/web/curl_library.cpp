/*
 * Loads libcurl at run time and hands out one table of its functions for the whole process. The
 * first call to curlLibrary() opens the library, binds every entry and runs the global
 * initialisation; later calls return the stored outcome.
 */
#include "services/web/curl_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/shared_library.h"

namespace services::web {
namespace {

using engine::platform::bindSymbol;

bool open(CurlLibrary& lib) {
  void* handle = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Read straight after the failed dlopen, since a later dl call would replace the message;
    // dlerror may also return null.
    const char* why = ::dlerror();
    engine::print(std::string("Web requests are off: libcurl could not be opened (") + (why ? why : "unknown") + ")");
    return false;
  }
  // Binding stops at the first missing name and leaves the table partly filled. Callers cannot see
  // that, because curlLibrary() then returns null.
  const bool all = bindSymbol(handle, "curl_global_init", lib.global_init) && bindSymbol(handle, "curl_easy_init", lib.easy_init) &&
                   bindSymbol(handle, "curl_easy_setopt", lib.easy_setopt) &&
                   bindSymbol(handle, "curl_easy_getinfo", lib.easy_getinfo) &&
                   bindSymbol(handle, "curl_easy_cleanup", lib.easy_cleanup) &&
                   bindSymbol(handle, "curl_easy_strerror", lib.easy_strerror) &&
                   bindSymbol(handle, "curl_multi_init", lib.multi_init) &&
                   bindSymbol(handle, "curl_multi_add_handle", lib.multi_add_handle) &&
                   bindSymbol(handle, "curl_multi_remove_handle", lib.multi_remove_handle) &&
                   bindSymbol(handle, "curl_multi_perform", lib.multi_perform) &&
                   bindSymbol(handle, "curl_multi_info_read", lib.multi_info_read) &&
                   bindSymbol(handle, "curl_multi_cleanup", lib.multi_cleanup);
  if (!all) {
    engine::print("Web requests are off: the libcurl found lacks a function the game uses");
    ::dlclose(handle);
    return false;
  }
  // Kept open for the rest of the run: its handles may outlive any one user.
  return lib.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  static CurlLibrary lib{};
  static bool ok = false;
  static std::once_flag once;
  // Threads arriving together wait here until the first has finished. A failure is kept too, so
  // libcurl is not tried again in this run.
  std::call_once(once, [] { ok = open(lib); });
  return ok ? &lib : nullptr;
}

}  // namespace services::web
