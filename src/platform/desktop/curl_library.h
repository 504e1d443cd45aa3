#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// libcurl, loaded when the first web request is made rather than with the program: it brings some
// thirty libraries of its own (TLS, Kerberos, LDAP, SSH, IDN), whose loading and relocation cost a
// few milliseconds before the first frame, and slow every later library load (the GL driver's among
// them) by widening the set of libraries each of its symbols is looked up in.
struct CurlLibrary {
  decltype(&curl_global_init) global_init = nullptr;
  decltype(&curl_multi_init) multi_init = nullptr;
  decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
  decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
  decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
  decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
  decltype(&curl_multi_perform) multi_perform = nullptr;
  decltype(&curl_multi_info_read) multi_info_read = nullptr;
  decltype(&curl_multi_poll) multi_poll = nullptr;
  decltype(&curl_easy_init) easy_init = nullptr;
  decltype(&curl_easy_setopt) easy_setopt = nullptr;
  decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
  decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
  decltype(&curl_easy_strerror) easy_strerror = nullptr;

  // The process's libcurl, loaded and initialised on the first call (any thread; later calls wait
  // for the first). Null when it cannot be loaded; `LoadError()` then says why.
  static const CurlLibrary* Get();
  static const std::string& LoadError();
};

}  // namespace platform
