#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include <mutex>

#include <spdlog/spdlog.h>

namespace platform {

namespace {

template <class F>
bool Bind(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

struct Opened {
  CurlLibrary functions;
  bool ok = false;
  std::string why;
};

Opened Open() {
  Opened opened;
  // The soname the headers were made for: another major version could differ in its calls.
  void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* error = dlerror();
    opened.why = std::string("libcurl cannot be loaded: ") + (error ? error : "not found");
    return opened;
  }
  CurlLibrary& f = opened.functions;
  CURLcode (*global_init)(long) = nullptr;
  const bool bound = Bind(library, "curl_global_init", global_init) && Bind(library, "curl_easy_init", f.easy_init) &&
                     Bind(library, "curl_easy_setopt", f.easy_setopt) &&
                     Bind(library, "curl_easy_getinfo", f.easy_getinfo) &&
                     Bind(library, "curl_easy_cleanup", f.easy_cleanup) &&
                     Bind(library, "curl_easy_strerror", f.easy_strerror) &&
                     Bind(library, "curl_multi_init", f.multi_init) &&
                     Bind(library, "curl_multi_add_handle", f.multi_add_handle) &&
                     Bind(library, "curl_multi_remove_handle", f.multi_remove_handle) &&
                     Bind(library, "curl_multi_perform", f.multi_perform) &&
                     Bind(library, "curl_multi_poll", f.multi_poll) &&
                     Bind(library, "curl_multi_wakeup", f.multi_wakeup) &&
                     Bind(library, "curl_multi_info_read", f.multi_info_read) &&
                     Bind(library, "curl_multi_cleanup", f.multi_cleanup);
  if (!bound) {
    opened.why = "libcurl lacks a call this game needs (older than 7.68?)";
  } else if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    opened.why = "libcurl cannot be initialised";
  } else {
    opened.ok = true;
    return opened;  // stays loaded for the rest of the process
  }
  dlclose(library);
  return opened;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string* why) {
  static std::once_flag once;
  static Opened* opened = nullptr;
  std::call_once(once, [] {
    opened = new Opened(Open());  // never freed: transfers may end while the process exits
    if (!opened->ok) spdlog::warn("No network requests: {}", opened->why);
  });
  if (!opened->ok && why) *why = opened->why;
  return opened->ok ? &opened->functions : nullptr;
}

}  // namespace platform
