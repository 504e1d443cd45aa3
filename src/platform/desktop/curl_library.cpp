#include "platform/desktop/curl_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {

namespace {

// The soname of the library the program was built against: the same ABI, whichever minor version
// is installed.
constexpr const char* kSoname = "libcurl.so.4";

struct Loaded {
  CurlLibrary library;
  bool ok = false;
  std::string error;
};

template <class Fn>
bool Bind(void* handle, const char* name, Fn& out, std::string& error) {
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string(kSoname) + " has no " + name;
  return out != nullptr;
}

Loaded Load() {
  Loaded loaded;
  // Never closed: transfers may run until the process ends.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    loaded.error = why ? why : std::string(kSoname) + " cannot be loaded";
    return loaded;
  }
  CurlLibrary& c = loaded.library;
  std::string& e = loaded.error;
  bool ok = Bind(handle, "curl_global_init", c.global_init, e);
  ok = Bind(handle, "curl_multi_init", c.multi_init, e) && ok;
  ok = Bind(handle, "curl_multi_cleanup", c.multi_cleanup, e) && ok;
  ok = Bind(handle, "curl_multi_wakeup", c.multi_wakeup, e) && ok;
  ok = Bind(handle, "curl_multi_add_handle", c.multi_add_handle, e) && ok;
  ok = Bind(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) && ok;
  ok = Bind(handle, "curl_multi_perform", c.multi_perform, e) && ok;
  ok = Bind(handle, "curl_multi_info_read", c.multi_info_read, e) && ok;
  ok = Bind(handle, "curl_multi_poll", c.multi_poll, e) && ok;
  ok = Bind(handle, "curl_easy_init", c.easy_init, e) && ok;
  ok = Bind(handle, "curl_easy_setopt", c.easy_setopt, e) && ok;
  ok = Bind(handle, "curl_easy_getinfo", c.easy_getinfo, e) && ok;
  ok = Bind(handle, "curl_easy_cleanup", c.easy_cleanup, e) && ok;
  ok = Bind(handle, "curl_easy_strerror", c.easy_strerror, e) && ok;
  if (ok && c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    e = std::string(kSoname) + " cannot be initialised";
    ok = false;
  }
  loaded.ok = ok;
  return loaded;
}

const Loaded& Library() {
  static std::once_flag once;
  static Loaded* loaded = nullptr;
  // Kept for the whole run (no destructor at exit): a transfer thread may still use it then.
  std::call_once(once, [] { loaded = new Loaded(Load()); });
  return *loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  const Loaded& loaded = Library();
  return loaded.ok ? &loaded.library : nullptr;
}

const std::string& CurlLibrary::LoadError() { return Library().error; }

}  // namespace platform
