#pragma once

#include <curl/curl.h>

#include <string>

namespace platform {

// libcurl, opened the first time the game asks for something from the network. Linked at start,
// it and the libraries it brings (TLS, Kerberos, LDAP, SSH: some thirty) would be loaded, relocated
// and initialised in every run, a few megabytes resident, while most runs never go online.
struct CurlLibrary {
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned, int, int*) = nullptr;
  CURLMcode (*multi_wakeup)(CURLM*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

  // The library, opened and initialised once for the process; null when it cannot be, with the
  // reason in `why`.
  static const CurlLibrary* Get(std::string* why = nullptr);
};

}  // namespace platform
