/*
 * Wraps the toolkit application's life from start to restart. run() stores the setup callback and
 * blocks in the event loop; the first activation calls that callback, and quit() destroys the
 * windows, ends the loop and leaves the code run() returns. A restart is only a flag plus a normal
 * quit: the process is replaced by restart_program(), which is handed the program path and the
 * arguments.
 */
#include "platform/gui/gui_app.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace vd {

GuiApp::GuiApp(const std::string& identifier) {
    // An identifier the toolkit would reject is dropped, and the application is then created
    // without one.
    const char* id = g_application_id_is_valid(identifier.c_str()) ? identifier.c_str() : nullptr;
    app_ = GObjectPtr<GtkApplication>::adopt(gtk_application_new(id, G_APPLICATION_NON_UNIQUE));
    g_signal_connect(app_.get(), "activate", G_CALLBACK(on_activate), this);
}

GtkWindow* GuiApp::active_window() const {
    return gtk_application_get_active_window(app_.get());
}

std::vector<GtkWindow*> GuiApp::windows() const {
    std::vector<GtkWindow*> out;
    for (GList* item = gtk_application_get_windows(app_.get()); item != nullptr; item = item->next)
        out.push_back(static_cast<GtkWindow*>(item->data));
    return out;
}

void GuiApp::on_activate(GtkApplication*, gpointer data) {
    auto* self = static_cast<GuiApp*>(data);
    if (self->activated_)
        return;
    // Set before ready_ runs, so a second activation arriving during the setup returns early too.
    self->activated_ = true;
    // Hold the application while the first window is being set up, so a setup that creates
    // its windows hidden does not end the loop.
    g_application_hold(G_APPLICATION(self->app_.get()));
    if (self->ready_)
        self->ready_();
    g_application_release(G_APPLICATION(self->app_.get()));
}

int GuiApp::run(std::function<void()> ready) {
    ready_ = std::move(ready);
    // The toolkit gets no options of ours: the program reads its own arguments.
    char program[] = "verdalune-docs";
    char* argv[] = {program, nullptr};
    const int status = g_application_run(G_APPLICATION(app_.get()), 1, argv);
    // A failure reported by the toolkit wins over the code given to quit().
    return status != 0 ? status : exit_code_;
}

void GuiApp::quit(int code) {
    exit_code_ = code;
    // Destroying a window takes it out of the application's own list, so the loop walks a copy.
    GList* windows = g_list_copy(gtk_application_get_windows(app_.get()));
    for (GList* item = windows; item != nullptr; item = item->next)
        gtk_widget_destroy(GTK_WIDGET(item->data));
    g_list_free(windows);
    g_application_quit(G_APPLICATION(app_.get()));
}

void GuiApp::request_restart() {
    restart_ = true;
    quit(0);
}

std::vector<ScreenArea> monitor_work_areas() {
    std::vector<ScreenArea> monitors;
    GdkDisplay* display = gdk_display_get_default();
    // Without a display the loop never starts and the result is empty.
    for (int i = 0; display != nullptr && i < gdk_display_get_n_monitors(display); ++i) {
        GdkRectangle area;
        gdk_monitor_get_workarea(gdk_display_get_monitor(display, i), &area);
        monitors.push_back({area.x, area.y, area.width, area.height});
    }
    return monitors;
}

std::string running_program_path() {
    std::error_code ec;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string text = ec ? std::string() : path.string();
    // Once the file was replaced, the link names the old one with " (deleted)" after it.
    constexpr std::string_view deleted = " (deleted)";
    // For example, "/opt/app (deleted)" becomes "/opt/app".
    if (text.ends_with(deleted))
        text.resize(text.size() - deleted.size());
    return text;
}

std::string running_program_path_at_start() {
    // Read on the first call and kept from then on, so that call has to come before the file can
    // be replaced.
    static const std::string path = running_program_path();
    return path;
}

void restart_program(const std::string& program, const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    // execv() needs the closing null; the other pointers borrow the strings of argv.
    args.push_back(nullptr);
    execv(program.empty() ? "/proc/self/exe" : program.c_str(), args.data());
    // Reached only when execv() failed, as on success it does not return.
    std::fprintf(stderr, "verdalune-docs: restart failed: %s\n", std::strerror(errno));
}

}  // namespace vd
