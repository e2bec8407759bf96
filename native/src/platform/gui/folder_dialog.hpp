#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <optional>
#include <string>

namespace vd {

// The toolkit's folder chooser (through the desktop portal where there is one), modal to
// `parent`. `done` gets the chosen folder, or none when the user cancels.
void choose_folder(GtkWindow* parent, const std::string& title, const std::string& start_folder,
                   std::function<void(std::optional<std::string>)> done);

}  // namespace vd
