#pragma once

#include <string>
#include <string_view>

#include "common/result.hpp"

namespace vd {

// What the desktop is asked to do with a file a page links to.
enum class LocalFileAction {
    Open,    // hand it to the default application for its type
    Reveal,  // show it selected in the file manager: opening it would run it
};

struct LocalFilePlan {
    std::string path;  // canonical, inside a docs root
    LocalFileAction action;
};

// True for a file the desktop would run rather than show when it is opened: the executable bit is
// set for anyone, or the name ends in a launcher, script or program extension (any case).
bool desktop_would_run(std::string_view file_name, bool executable_bit);

// Checks `path` as the asset scheme does (a regular file below a docs root once links and ".."
// are resolved) and chooses how to hand it to the desktop.
Result<LocalFilePlan> plan_local_file_open(const std::string& path);

}  // namespace vd
