/*
 * Turns the arguments of a first or later launch into windows. Both entry points offer the
 * arguments to the deep-link facility first and look for a folder only when it accepts none, so a
 * link is not mistaken for a path.
 */
#include "main/startup_args.hpp"

#include "common/paths.hpp"
#include "main/deep_link.hpp"

namespace vd {

// Starts at 1 to skip the program path: {"app", "-v", "docs"} gives "docs".
std::optional<std::string> pick_folder_argument(const std::vector<std::string>& arguments) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i].empty() || arguments[i][0] != '-')
            return arguments[i];
    }
    return std::nullopt;
}

Status open_first_window(WindowActions& app, DeepLinkFacility& links,
                         const std::vector<std::string>& arguments) {
    if (auto payload = links.accept_arguments(arguments)) {
        on_deep_link_urls(app, *payload);
    } else if (auto folder = pick_folder_argument(arguments)) {
        (void)app.open_project_window_for_path(*folder);
    }
    // Asks for the windows themselves instead of trusting the calls above, whose results are
    // dropped.
    if (!app.window_labels().empty())
        return ok_status();
    return app.open_picker();
}

void on_second_launch(WindowActions& app, DeepLinkFacility& links,
                      const std::vector<std::string>& arguments,
                      const std::string& working_folder) {
    if (auto payload = links.accept_arguments(arguments)) {
        on_deep_link_urls(app, *payload);
        return;
    }
    if (auto folder = pick_folder_argument(arguments)) {
        // The later launch named the folder relative to where it was started. An empty argument
        // stays empty, so it names no folder rather than the working folder.
        std::string path = *folder;
        // Joins only onto an absolute working folder; otherwise the path is passed on as given.
        if (!path.empty() && path[0] != '/' && !working_folder.empty() && working_folder[0] == '/')
            path = join_path(working_folder, path);
        (void)app.open_project_window_for_path(path);
    } else {
        (void)app.open_picker();
    }
}

}  // namespace vd
