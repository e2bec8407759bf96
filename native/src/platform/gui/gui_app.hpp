#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/gtk_handles.hpp"
#include "platform/window_state.hpp"

namespace vd {

// The toolkit application: runs the event loop until the last window has closed. Not unique by
// itself; the single running instance is the program's own business.
class GuiApp {
  public:
    explicit GuiApp(const std::string& identifier);
    GuiApp(const GuiApp&) = delete;
    GuiApp& operator=(const GuiApp&) = delete;

    GtkApplication* gtk() const { return app_.get(); }
    // The window the toolkit last saw active; null when none.
    GtkWindow* active_window() const;
    // The application's windows, the most recently focused first.
    std::vector<GtkWindow*> windows() const;

    // Runs the loop; `ready` is called once when it is up. Answers the exit code.
    int run(std::function<void()> ready);

    // Ends the loop with `code` once the windows are gone (all are destroyed here).
    void quit(int code);
    // Ends the loop and asks the caller of run() to start the program again.
    void request_restart();
    bool restart_requested() const { return restart_; }

  private:
    static void on_activate(GtkApplication* app, gpointer self);

    GObjectPtr<GtkApplication> app_;
    std::function<void()> ready_;
    bool activated_ = false;
    bool restart_ = false;
    int exit_code_ = 0;
};

// The usable area of every monitor, for checking that a restored position is still on screen.
std::vector<ScreenArea> monitor_work_areas();

// The default window icon, linked into the program.
void install_default_window_icon();

// The program's own file as it was when the program started (resolved once, before an update
// could replace it); empty when it cannot be read.
std::string running_program_path();
std::string running_program_path_at_start();

// Starts `program` with the same arguments (after the loop has ended).
void restart_program(const std::string& program, const std::vector<std::string>& argv);

}  // namespace vd
