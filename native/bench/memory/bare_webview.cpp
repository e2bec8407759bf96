// The baseline of the memory benchmark: the least a WebKitGTK program showing two pages can use.
// Two windows, each with a default web view and a trivial page, nothing else; it runs until
// killed. Everything the program adds (the bridge, the app scheme, the UI) is measured against it.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

constexpr const char* kPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>bare</title></head>"
    "<body><p>A trivial page.</p></body></html>";

void open_window(const char* title) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), title);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    open_window("bare one");
    open_window("bare two");
    gtk_main();
    return 0;
}
