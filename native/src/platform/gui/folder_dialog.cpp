#include "platform/gui/folder_dialog.hpp"

#include <cstring>

#include "common/paths.hpp"
#include "platform/gui/gtk_handles.hpp"

namespace vd {
namespace {

using Done = std::function<void(std::optional<std::string>)>;

// Where the toolkit itself would ask the desktop portal for its dialog.
bool portal_in_use() {
    const char* wanted = g_getenv("GTK_USE_PORTAL");
    return g_file_test("/.flatpak-info", G_FILE_TEST_EXISTS) ||
           (wanted != nullptr && std::strcmp(wanted, "1") == 0);
}

struct NativeChoice {
    GtkFileChooserNative* dialog;
    Done done;
};

void on_native_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<NativeChoice*>(data);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (path)
            chosen = path.get();
    }
    Done done = std::move(pending->done);
    g_object_unref(pending->dialog);
    delete pending;
    done(std::move(chosen));
}

GtkEntry* find_location_entry(GtkWidget* widget) {
    if (GTK_IS_ENTRY(widget) && std::strcmp(G_OBJECT_TYPE_NAME(widget), "GtkFileChooserEntry") == 0)
        return GTK_ENTRY(widget);
    if (!GTK_IS_CONTAINER(widget))
        return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkEntry* found = nullptr;
    for (GList* child = children; child != nullptr && found == nullptr; child = child->next)
        found = find_location_entry(GTK_WIDGET(child->data));
    g_list_free(children);
    return found;
}

// The toolkit reads a typed path whose last component is "." or ".." as the folder above the one
// meant (it resolves the text, then takes the parent as the folder to look in); its completion
// of hidden names leaves such a dot after "/srv/handbook/". The text names the chosen folder.
std::optional<std::string> typed_dot_folder(GtkFileChooser* chooser) {
    GtkEntry* entry = find_location_entry(GTK_WIDGET(chooser));
    if (entry == nullptr || !gtk_widget_is_visible(GTK_WIDGET(entry)))
        return std::nullopt;
    const char* text = gtk_entry_get_text(entry);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    GCharPtr shown(gtk_file_chooser_get_current_folder(chooser));
    auto typed = path_typed_to_a_dot(text, shown ? shown.get() : "", g_get_home_dir());
    if (!typed || !is_directory(*typed))
        return std::nullopt;
    auto canonical = canonicalize(*typed);
    return canonical ? std::optional<std::string>(*canonical) : std::nullopt;
}

// Read while the dialog is still up: the toolkit takes the answer from the widget that has (or
// last had) the focus.
void on_dialog_response(GtkDialog* dialog, gint response, gpointer data) {
    auto* done = static_cast<Done*>(data);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        chosen = typed_dot_folder(GTK_FILE_CHOOSER(dialog));
        if (!chosen) {
            GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
            if (path)
                chosen = path.get();
        }
    }
    Done finish = std::move(*done);
    gtk_widget_destroy(GTK_WIDGET(dialog));
    finish(std::move(chosen));
}

}  // namespace

void choose_folder(GtkWindow* parent, const std::string& title, const std::string& start_folder,
                   std::function<void(std::optional<std::string>)> done) {
    const char* heading = title.empty() ? "Open Folder" : title.c_str();
    if (portal_in_use()) {
        GtkFileChooserNative* dialog = gtk_file_chooser_native_new(
            heading, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Open", "_Cancel");
        gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
        gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), FALSE);
        if (!start_folder.empty())
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start_folder.c_str());
        auto* pending = new NativeChoice{dialog, std::move(done)};
        g_signal_connect(dialog, "response", G_CALLBACK(on_native_response), pending);
        gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
        return;
    }
    // The toolkit's own dialog, in this process: its location entry can be read.
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        heading, parent, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), FALSE);
    if (!start_folder.empty())
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start_folder.c_str());
    // The handler's data goes with the dialog; a dialog that goes with its window without an
    // answer takes the waiting call along, which then answers as dropped.
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(on_dialog_response), new Done(std::move(done)),
        [](gpointer data, GClosure*) { delete static_cast<Done*>(data); }, GConnectFlags(0));
    gtk_widget_show(dialog);
}

}  // namespace vd
