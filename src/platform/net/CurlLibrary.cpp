/*
 * Opens libcurl at run time, fills one table with its function addresses and initialises the
 * library, all inside a single call_once. Callers that arrive meanwhile wait for that attempt,
 * then read a result that no longer changes. The outcome is final: after a failure, each later
 * call gets null and the same reason.
 */
#include "platform/net/CurlLibrary.h"

#include <mutex>

#include "platform/app/SharedLibrary.h"

namespace engine {

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static CurlLibrary api;
  static std::string why;
  static bool loaded = false;
  static std::once_flag once;
  std::call_once(once, [] {
    SharedLibrary lib;
    if (!lib.Open("libcurl.so.4", "libcurl", why)) return;
    bool ok = true;
    // Binding goes on after a miss, but one miss rejects the whole table, so callers need no null
    // check per function.
    ok &= lib.Bind("curl_global_init", api.global_init, why);
    ok &= lib.Bind("curl_easy_init", api.easy_init, why);
    ok &= lib.Bind("curl_easy_cleanup", api.easy_cleanup, why);
    ok &= lib.Bind("curl_easy_setopt", api.easy_setopt, why);
    ok &= lib.Bind("curl_easy_getinfo", api.easy_getinfo, why);
    ok &= lib.Bind("curl_easy_strerror", api.easy_strerror, why);
    ok &= lib.Bind("curl_slist_append", api.slist_append, why);
    ok &= lib.Bind("curl_slist_free_all", api.slist_free_all, why);
    ok &= lib.Bind("curl_multi_init", api.multi_init, why);
    ok &= lib.Bind("curl_multi_cleanup", api.multi_cleanup, why);
    ok &= lib.Bind("curl_multi_add_handle", api.multi_add_handle, why);
    ok &= lib.Bind("curl_multi_remove_handle", api.multi_remove_handle, why);
    ok &= lib.Bind("curl_multi_perform", api.multi_perform, why);
    ok &= lib.Bind("curl_multi_info_read", api.multi_info_read, why);
    ok &= lib.Bind("curl_multi_poll", api.multi_poll, why);
    ok &= lib.Bind("curl_multi_wakeup", api.multi_wakeup, why);
    if (!ok) return;
    const CURLcode code = api.global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK) {
      why = std::string("libcurl cannot start: ") + api.easy_strerror(code);
      return;
    }
    // Set last, so that each early return above leaves it false.
    loaded = true;
  });
  if (!loaded) {
    error = why;
    return nullptr;
  }
  return &api;
}

}  // namespace engine
