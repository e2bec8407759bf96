#pragma once

#include <gtk/gtk.h>

namespace vd {

// The menu bar of an application window, and the menus it opens, in the colours of the page
// below it rather than in the GTK theme's: the page paints the window's background, so text in
// the theme's colour could sit light on light or dark on dark.
void set_menu_bar_dark(GtkWindow* window, bool dark);

}  // namespace vd
