#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vd {

// What the desktop takes a file for, by the shared MIME database its file manager and default
// handlers go by. Content types are MIME types; "application/octet-stream" is "not recognised".
struct ContentTypeGuess {
    std::string by_name;   // from the file name alone
    std::string by_bytes;  // from the first bytes alone, as if the file had no name
};

inline constexpr std::string_view unknown_content_type = "application/octet-stream";

// As many first bytes as the desktop itself reads when it guesses a file's type.
inline constexpr size_t content_type_sniff_bytes = 4096;

// Both guesses, apart: when they disagree, which one the desktop goes by depends on the name.
ContentTypeGuess guess_content_type(std::string_view file_name, std::string_view first_bytes);

// Whether `type` is `family` or one of its kinds (a Python script is a kind of
// application/x-executable, SVG one of application/xml); aliases count as their type.
bool content_type_is_a(std::string_view type, std::string_view family);

}  // namespace vd
