#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

template <class F>
bool Bind(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(dlsym(handle, name));
  if (!out && error.empty()) error = std::string("libcurl has no ") + name;
  return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static CurlLibrary api;
  static std::string why;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    // Kept for the process, as a linked library would be.
    void* handle = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* text = dlerror();
      why = text ? text : "libcurl.so.4 cannot be loaded";
      return;
    }
    bool ok = true;
    ok &= Bind(handle, "curl_global_init", api.global_init, why);
    ok &= Bind(handle, "curl_easy_init", api.easy_init, why);
    ok &= Bind(handle, "curl_easy_cleanup", api.easy_cleanup, why);
    ok &= Bind(handle, "curl_easy_setopt", api.easy_setopt, why);
    ok &= Bind(handle, "curl_easy_getinfo", api.easy_getinfo, why);
    ok &= Bind(handle, "curl_easy_strerror", api.easy_strerror, why);
    ok &= Bind(handle, "curl_slist_append", api.slist_append, why);
    ok &= Bind(handle, "curl_slist_free_all", api.slist_free_all, why);
    ok &= Bind(handle, "curl_multi_init", api.multi_init, why);
    ok &= Bind(handle, "curl_multi_cleanup", api.multi_cleanup, why);
    ok &= Bind(handle, "curl_multi_add_handle", api.multi_add_handle, why);
    ok &= Bind(handle, "curl_multi_remove_handle", api.multi_remove_handle, why);
    ok &= Bind(handle, "curl_multi_perform", api.multi_perform, why);
    ok &= Bind(handle, "curl_multi_info_read", api.multi_info_read, why);
    ok &= Bind(handle, "curl_multi_poll", api.multi_poll, why);
    ok &= Bind(handle, "curl_multi_wakeup", api.multi_wakeup, why);
    if (!ok) return;
    const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      why = std::string("libcurl cannot start: ") + api.easy_strerror(code);
      return;
    }
    loaded = true;
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &api;
}

}  // namespace engine
