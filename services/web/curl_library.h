#pragma once
// libcurl, opened on the first web request rather than at the program's
// start: its chain of libraries (TLS, Kerberos, LDAP...) costs milliseconds to
// load and the first frame does not need it. Without the library every
// request fails as a network error; nothing crashes.
#include <curl/curl.h>

namespace services::web {

struct CurlLibrary {
  CURLcode (*global_init)(long flags);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  void (*easy_cleanup)(CURL*);
  const char* (*easy_strerror)(CURLcode);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// The library, opened and initialised once; null when it cannot be opened
// or lacks a function (said once on the console).
const CurlLibrary* curlLibrary();

}  // namespace services::web
