#include "platform/gui/clipboard.hpp"

#include <gtk/gtk.h>

namespace vd {

void set_clipboard_text(const std::string& text) {
    GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD);
    gtk_clipboard_set_text(clipboard, text.c_str(), static_cast<gint>(text.size()));
    // Offer the text to a clipboard manager, so it stays pasteable after the program ends.
    gtk_clipboard_set_can_store(clipboard, nullptr, 0);
}

}  // namespace vd
