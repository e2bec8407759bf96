#pragma once

#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// What the desktop is asked to do with a file a page links to.
enum class LocalFileAction {
    Open,    // hand it to the default application for its type
    Reveal,  // show it selected in the file manager: opening it could run what it holds
};

struct LocalFilePlan {
    std::string path;  // canonical, inside a docs root
    LocalFileAction action;
};

// How to hand over the file named `file_name` whose first bytes (up to
// content_type_sniff_bytes) are `first_bytes`, by the content types the desktop guesses from the
// name and from the bytes, each on its own. Documents, pictures, PDF, plain text and the like
// open. A page a browser would run (HTML, XHTML, SVG, XML), a script (a "#!" line or a script
// type), a launcher (whatever the name ends in), a package or installer, an executable of any
// format, a Java archive, a file with the executable bit, and anything nothing recognises, are
// revealed.
LocalFileAction choose_local_file_action(std::string_view file_name, std::string_view first_bytes,
                                         bool executable_bit);

// Checks `path` as the asset scheme does (a regular file below a docs root once links and ".."
// are resolved), reads its first bytes and chooses how to hand it to the desktop. Reads the disk:
// not for the main thread.
Result<LocalFilePlan> plan_local_file_open(const std::string& path);

}  // namespace vd
