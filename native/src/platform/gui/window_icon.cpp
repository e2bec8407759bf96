/*
 * Decodes a PNG embedded in the program's read-only data and makes it the default icon of its GTK
 * windows. The assembly block defines the symbols, the extern declarations give them C types, and
 * the function feeds those bytes to a loader. A failed step leaves the default icon as it was.
 */
#include <gtk/gtk.h>

#include "platform/gui/gtk_handles.hpp"
#include "platform/gui/gui_app.hpp"

// The 32 x 32 icon, linked in so a window has it without an installed icon theme.
__asm__(
    ".section .rodata\n"
    ".balign 16\n"
    "vd_window_icon_png:\n"
    ".incbin \"" VD_WINDOW_ICON_PATH
    "\"\n"
    "vd_window_icon_png_end:\n"
    ".globl vd_window_icon_png_size\n"
    ".balign 8\n"
    "vd_window_icon_png_size:\n"
    ".quad vd_window_icon_png_end - vd_window_icon_png\n"
    ".globl vd_window_icon_png_start\n"
    ".set vd_window_icon_png_start, vd_window_icon_png\n"
    ".previous\n");

extern "C" const unsigned char vd_window_icon_png_start[];
extern "C" const unsigned long vd_window_icon_png_size;

namespace vd {

void install_default_window_icon() {
    auto loader =
        GObjectPtr<GdkPixbufLoader>::adopt(gdk_pixbuf_loader_new_with_type("png", nullptr));
    if (!loader)
        return;
    gboolean written = gdk_pixbuf_loader_write(loader.get(), vd_window_icon_png_start,
                                               vd_window_icon_png_size, nullptr);
    // Closed even after a failed write, because a loader has to be closed before its last
    // reference goes; closing also reports a truncated image.
    gboolean closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    if (written && closed) {
        if (GdkPixbuf* icon = gdk_pixbuf_loader_get_pixbuf(loader.get()))
            gtk_window_set_default_icon(icon);
    }
}

}  // namespace vd
