#include "platform/gui/folder_dialog.hpp"

#include "platform/gui/gtk_handles.hpp"

namespace vd {
namespace {

struct PendingChoice {
    GtkFileChooserNative* dialog;
    std::function<void(std::optional<std::string>)> done;
};

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
    auto* pending = static_cast<PendingChoice*>(data);
    std::optional<std::string> chosen;
    if (response == GTK_RESPONSE_ACCEPT) {
        GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (path)
            chosen = path.get();
    }
    auto done = std::move(pending->done);
    g_object_unref(pending->dialog);
    delete pending;
    done(std::move(chosen));
}

}  // namespace

void choose_folder(GtkWindow* parent, const std::string& title, const std::string& start_folder,
                   std::function<void(std::optional<std::string>)> done) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(title.empty() ? "Open Folder" : title.c_str(), parent,
                                    GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Open", "_Cancel");
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), FALSE);
    if (!start_folder.empty())
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start_folder.c_str());
    auto* pending = new PendingChoice{dialog, std::move(done)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace vd
