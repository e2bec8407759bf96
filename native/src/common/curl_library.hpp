#pragma once

#include <curl/curl.h>

#include <string>

namespace vd {

// libcurl's functions as the program calls them. The library is loaded the first time it is
// needed, not with the program: loading it with the TLS, directory and SSH libraries it brings,
// and running their start-up code, took some twenty milliseconds of every start before the
// first window, and only downloads and deep links use it.
struct CurlLibrary {
    decltype(::curl_easy_init)* easy_init;
    decltype(::curl_easy_setopt)* easy_setopt;
    decltype(::curl_easy_perform)* easy_perform;
    decltype(::curl_easy_getinfo)* easy_getinfo;
    decltype(::curl_easy_cleanup)* easy_cleanup;
    decltype(::curl_easy_strerror)* easy_strerror;
    decltype(::curl_url)* url;
    decltype(::curl_url_set)* url_set;
    decltype(::curl_url_get)* url_get;
    decltype(::curl_url_cleanup)* url_cleanup;
    decltype(::curl_free)* free;
};

// The library, loaded and initialised by the first call on any thread; null when it cannot be
// loaded, with the reason in `why`.
const CurlLibrary* curl_library(std::string* why = nullptr);

// Owners of the handles the library gives out, for std::unique_ptr.
struct CurlEasyCleanup {
    const CurlLibrary* curl;
    void operator()(CURL* handle) const { curl->easy_cleanup(handle); }
};
struct CurlUrlCleanup {
    const CurlLibrary* curl;
    void operator()(CURLU* handle) const { curl->url_cleanup(handle); }
};

// One part of a parsed URL as libcurl holds it (not decoded); empty when it has none.
std::string curl_url_part(const CurlLibrary& curl, CURLU* url, CURLUPart part);

}  // namespace vd
