// CurlLibrary: libcurl, loaded with the first web request rather than with the program. With what
// it pulls in (TLS, Kerberos, LDAP, SSH, ...) it is a fifth of the libraries the process would
// load and relocate at every start, and most runs send no request at all.
#pragma once

#include <string>

#include <curl/curl.h>

namespace engine {

struct CurlLibrary {
  decltype(&curl_global_init) global_init;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_wakeup) multi_wakeup;

  // Loads the library and initialises it, once for the process (any thread); null, with why in
  // `error`, when it cannot be loaded or lacks a function.
  static const CurlLibrary* Get(std::string& error);
};

}  // namespace engine
