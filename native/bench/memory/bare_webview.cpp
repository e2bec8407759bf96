// The baseline of the web-view benchmarks: the least a WebKitGTK program showing pages can use
// and do. Each window has a default web view with a trivial page and nothing else. Like the
// program's pages, a page asks for its window to be shown with a script message once it has
// run; every script message is answered with a reply, which is the floor of a bridge round
// trip. Runs until killed or until a window is closed.
//   bare-webview [windows]     (two by default, the memory benchmark's start screen and project)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>

namespace {

constexpr const char* kHandler = "bare";
constexpr const char* kReply = "{\"ok\":true,\"value\":null}";

constexpr const char* kPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>bare</title></head>"
    "<body><p>A trivial page.</p>"
    "<script>window.webkit.messageHandlers.bare.postMessage('shown');</script>"
    "</body></html>";

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer window) {
    if (!gtk_widget_get_visible(GTK_WIDGET(window)))
        gtk_widget_show_all(GTK_WIDGET(window));
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), kReply);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
}

void open_window(int number) {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gchar* title = g_strdup_printf("bare %d", number);
    gtk_window_set_title(GTK_WINDOW(window), title);
    g_free(title);
    gtk_window_set_default_size(GTK_WINDOW(window), 1100, 720);
    GtkWidget* view = webkit_web_view_new();
    WebKitUserContentManager* content =
        webkit_web_view_get_user_content_manager(WEBKIT_WEB_VIEW(view));
    webkit_user_content_manager_register_script_message_handler_with_reply(content, kHandler,
                                                                           nullptr);
    g_signal_connect(content, "script-message-with-reply-received::bare", G_CALLBACK(on_message),
                     window);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show(view);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), kPage, "about:blank");
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const int windows = argc > 1 ? std::atoi(argv[1]) : 2;
    for (int i = 1; i <= (windows > 0 ? windows : 1); ++i)
        open_window(i);
    gtk_main();
    return 0;
}
