#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "main/deep_link.hpp"
#include "main/window_actions.hpp"

namespace vd {

// The folder argument of an argument list (program path first): the first element after the
// program path that is empty or does not begin with '-'. Every element that begins with '-' is
// passed over ('-' and '--' included; '--' does not end the options). Used unchanged.
std::optional<std::string> pick_folder_argument(const std::vector<std::string>& arguments);

// Opens the first window once the application is set up. A deep link as the only argument goes
// to the deep-link handler rather than being taken as a folder path; otherwise the folder
// argument opens its project window. When that leaves no window at all (no argument, a folder
// that cannot be opened, a link that opened nothing) the picker opens, and its failure is the
// answer, which fails start-up.
Status open_first_window(WindowActions& app, DeepLinkFacility& links,
                         const std::vector<std::string>& arguments);

// A later launch handed over its argument list and working folder. A deep link goes to the
// deep-link handler; otherwise the folder argument, a relative one taken from the later launch's
// working folder, opens or raises its project window, and without one the picker opens or is
// raised. Every failure is dropped.
void on_second_launch(WindowActions& app, DeepLinkFacility& links,
                      const std::vector<std::string>& arguments, const std::string& working_folder);

}  // namespace vd
