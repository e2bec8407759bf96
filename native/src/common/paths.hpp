#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// realpath(3): absolute, links and "."/".." resolved. The error is the os error text.
Result<std::string> canonicalize(const std::string& path);

// True when `candidate` begins, component by component, with every component of `root`
// ("/a/docs2" is not inside "/a/docs"; "/a/docs" is inside itself).
bool path_is_inside(std::string_view candidate, std::string_view root);

// Joins like a path type would: an absolute `rel` replaces `base`; an empty `rel` leaves `base`.
std::string join_path(std::string_view base, std::string_view rel);

// The folder part of `path` ("/a/b" -> "/a", "b" -> ""), none for "/" and "".
std::optional<std::string> parent_path(std::string_view path);

// The last component ("x/y.md" -> "y.md"); none when the path ends in "..", "." or is a root.
std::optional<std::string> file_name(std::string_view path);

// The path a folder chooser's typed text names when its last component is "." or ".." (as
// "/srv/handbook/." is when a completion of hidden names leaves a dot): absolute as typed, "~"
// from `home`, anything else below `shown_folder`. None for any other text.
std::optional<std::string> path_typed_to_a_dot(std::string_view text, std::string_view shown_folder,
                                               std::string_view home);

// Existence tests that follow links, as the file-system checks of the commands do.
bool path_exists(const std::string& path);
bool is_directory(const std::string& path);
bool is_regular_file(const std::string& path);

}  // namespace vd
