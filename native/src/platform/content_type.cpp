#include "platform/content_type.hpp"

#include <gio/gio.h>

#include <memory>

namespace vd {
namespace {

struct GFreeDeleter {
    void operator()(gchar* text) const { g_free(text); }
};

std::string take(gchar* text) {
    const std::unique_ptr<gchar, GFreeDeleter> owned(text);
    return owned ? std::string(owned.get()) : std::string(unknown_content_type);
}

}  // namespace

ContentTypeGuess guess_content_type(std::string_view file_name, std::string_view first_bytes) {
    const std::string name(file_name);
    ContentTypeGuess guess;
    guess.by_name = take(g_content_type_guess(name.c_str(), nullptr, 0, nullptr));
    // Without the name: given one, GIO never takes a file for a launcher unless the name ends in
    // ".desktop", but other openers of the desktop go by what the file holds.
    guess.by_bytes = take(g_content_type_guess(
        nullptr, reinterpret_cast<const guchar*>(first_bytes.data()), first_bytes.size(), nullptr));
    return guess;
}

bool content_type_is_a(std::string_view type, std::string_view family) {
    const std::string t(type), f(family);
    return g_content_type_is_a(t.c_str(), f.c_str()) != FALSE;
}

}  // namespace vd
