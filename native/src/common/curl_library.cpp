/*
 * Loads libcurl at run time and hands out a table of its functions. The first request opens the
 * library, looks up each function by name and runs the global initialisation; later requests get
 * the same outcome, be it the table or the reason for the failure. Callers need the table before
 * they can make or free a handle.
 */
#include "common/curl_library.hpp"

#include <dlfcn.h>

#include <mutex>

namespace vd {
namespace {

// The library's ABI name, the one the program is built against.
constexpr const char* kSoname = "libcurl.so.4";

// The table may be partly filled when ok is false, so it is handed out only when ok is true; why
// is then empty.
struct Loaded {
    CurlLibrary functions{};
    bool ok = false;
    std::string why;
};

template <typename Function>
bool bind(void* handle, const char* name, Function*& to, std::string& why) {
    // The pointer type comes from curl's own header through the member being filled, so the cast
    // matches the declared signature.
    to = reinterpret_cast<Function*>(dlsym(handle, name));
    if (to == nullptr)
        why = std::string(kSoname) + " has no " + name;
    return to != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Never unloaded: its global state lives as long as the program.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        loaded.why =
            "cannot load " + std::string(kSoname) + ": " + (error ? error : "unknown error");
        return loaded;
    }
    CurlLibrary& f = loaded.functions;
    decltype(::curl_global_init)* global_init = nullptr;
    std::string& why = loaded.why;
    // The chain stops at the first name not found, so why tells which one it was.
    loaded.ok = bind(handle, "curl_global_init", global_init, why) &&
                bind(handle, "curl_easy_init", f.easy_init, why) &&
                bind(handle, "curl_easy_setopt", f.easy_setopt, why) &&
                bind(handle, "curl_easy_perform", f.easy_perform, why) &&
                bind(handle, "curl_easy_getinfo", f.easy_getinfo, why) &&
                bind(handle, "curl_easy_cleanup", f.easy_cleanup, why) &&
                bind(handle, "curl_easy_strerror", f.easy_strerror, why) &&
                bind(handle, "curl_url", f.url, why) &&
                bind(handle, "curl_url_set", f.url_set, why) &&
                bind(handle, "curl_url_get", f.url_get, why) &&
                bind(handle, "curl_url_cleanup", f.url_cleanup, why) &&
                bind(handle, "curl_free", f.free, why);
    // Must come before any other libcurl call, so it runs here, before the table can reach a
    // caller.
    if (loaded.ok && global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        loaded.ok = false;
        loaded.why = std::string(kSoname) + " could not be initialised";
    }
    return loaded;
}

}  // namespace

const CurlLibrary* curl_library(std::string* why) {
    static std::once_flag once;
    static Loaded loaded;
    // Threads arriving during the load wait for it. A failed load is kept as well and is not tried
    // again.
    std::call_once(once, [] { loaded = load(); });
    if (!loaded.ok && why != nullptr)
        *why = loaded.why;
    return loaded.ok ? &loaded.functions : nullptr;
}

std::string curl_url_part(const CurlLibrary& curl, CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl.url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return {};
    // Copied first, because the text belongs to libcurl and has to go back through its own free
    // function.
    std::string out(text);
    curl.free(text);
    return out;
}

}  // namespace vd
