// The baseline of the web-view benchmarks: the least a WebKitGTK program showing pages can use
// and do. Each window has a default web view with a trivial page and nothing else. Like the
// program's pages, a page asks for its window to be shown with a script message once it has
// run; every script message is answered with a reply, which is the floor of a bridge round
// trip. Runs until killed or until a window is closed.
//   bare-webview [windows] [text]   (two windows by default, the memory benchmark's start screen
//                                    and project; "text": each page is plain text that fills its
//                                    window instead of one line, with no style and no script but
//                                    the message)
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* kHandler = "bare";
constexpr const char* kReply = "{\"ok\":true,\"value\":null}";

constexpr const char* kPage =
    "<!doctype html><html><head><meta charset='utf-8'><title>bare</title></head>"
    "<body><p>A trivial page.</p>"
    "<script>window.webkit.messageHandlers.bare.postMessage('shown');</script>"
    "</body></html>";

// Forty paragraphs of twelve sentences each: more than a window of text at any size it opens with.
std::string text_page() {
    std::string paragraph = "<p>";
    for (int i = 0; i < 12; ++i)
        paragraph += "Ordinary words of a page, as a reader sees them on the screen. ";
    paragraph += "</p>";
    std::string page =
        "<!doctype html><html><head><meta charset='utf-8'><title>bare</title></head><body>";
    for (int i = 0; i < 40; ++i)
        page += paragraph;
    return page +
           "<script>window.webkit.messageHandlers.bare.postMessage('shown');</script></body></"
           "html>";
}

gboolean on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                    gpointer window) {
    if (!gtk_widget_get_visible(GTK_WIDGET(window)))
        gtk_widget_show_all(GTK_WIDGET(window));
    JSCValue* answer = jsc_value_new_string(jsc_value_get_context(value), kReply);
    webkit_script_message_reply_return_value(reply, answer);
    g_object_unref(answer);
    return TRUE;
}

void open_window(int number, const std::string& page) {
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
    webkit_web_view_load_html(WEBKIT_WEB_VIEW(view), page.c_str(), "about:blank");
}

}  // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    const int windows = argc > 1 ? std::atoi(argv[1]) : 2;
    const std::string page = argc > 2 && std::strcmp(argv[2], "text") == 0 ? text_page() : kPage;
    for (int i = 1; i <= (windows > 0 ? windows : 1); ++i)
        open_window(i, page);
    gtk_main();
    return 0;
}
