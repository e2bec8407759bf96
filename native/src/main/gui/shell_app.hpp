#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dispatch/command_queues.hpp"
#include "dispatch/command_types.hpp"
#include "main/deep_link.hpp"
#include "main/gui/shell_events.hpp"
#include "main/gui/shell_menu.hpp"
#include "main/window_actions.hpp"
#include "platform/gui/fd_watch.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/notifications.hpp"
#include "platform/gui/web_context.hpp"
#include "platform/gui/web_window.hpp"
#include "platform/single_instance.hpp"
#include "platform/window_state.hpp"
#include "updater/release_manifest.hpp"

namespace vd {

struct ShellOptions {
    std::vector<std::string> argv;  // program path first
    bool automation = false;
    // The running instance's socket, when this process is it; later launches arrive there.
    InstanceServer* instance = nullptr;
    // The program's own file, read at start-up: an update replaces it, a restart starts it.
    std::string program_path;
};

// The running application: the toolkit application, the shared web context, the windows by
// label, the event hub and the command table. Everything here runs on the main thread except
// EventHub::emit and the completion of task commands.
class Shell : public WindowActions, public WebWindowHost {
  public:
    explicit Shell(ShellOptions options);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // Runs until the last window has closed; answers the exit code.
    int run();
    bool restart_requested() const { return app_.restart_requested(); }

    // The window operations (WindowInfo answers as JSON).
    Result<Json> open_picker_window();
    Result<Json> open_project_window(const std::string& path);
    Status open_updater_window();
    Status show_current_window(const std::string& label);
    // Stops the download of the update being installed; its install then fails with
    // kDownloadCancelledText and leaves the program as it was. Nothing happens without one.
    void cancel_update_download();
    static std::string_view version();
    Json list_app_windows();
    // A file below a docs root that is not a page: opened with its default application, or
    // revealed in the file manager when opening it would run it.
    // Answers through `done`, from a worker when the file manager is asked.
    void open_local_file(const std::string& path, std::shared_ptr<Completion> done);

    EventHub& events() { return events_; }
    const CommandTable& commands() const { return table_; }
    GtkApplication* gtk_application() const { return app_.gtk(); }
    AppMenuState& menu_state() { return menu_state_; }
    // The project-only menu items follow this window whenever it gains the focus.
    void track_menu_focus(const std::string& label) { menu_focus_labels_.insert(label); }
    // An Edit, View or Window item of the toolkit's own, on the focused window.
    void run_predefined_item(PredefinedItem which);

    // WindowActions
    Status open_picker() override;
    Status open_project_window_for_path(const std::string& path) override;
    std::vector<std::string> window_labels() override;
    bool window_has_focus(std::string_view label) override;
    void present_window(std::string_view label) override;
    void emit_app_event(std::string_view name, const Json& payload) override;
    void emit_to_window(std::string_view label, std::string_view name,
                        const Json& payload) override;
    void clear_unpinned_recents() override;

    // WebWindowHost
    void on_bridge_message(WebWindow& window, BridgeMessage message,
                           std::shared_ptr<BridgeReply> reply) override;
    void on_external_link(WebWindow& window, const std::string& uri) override;
    void on_window_focused(WebWindow& window) override;
    void on_window_destroyed(WebWindow& window) override;

  private:
    struct WindowKind {
        const char* what;  // for "create <what> window: "
        std::string title;
        int width, height, min_width, min_height;
        bool menu_hook;
    };
    Result<WebWindow*> create_window(const std::string& label, const std::string& address,
                                     const WindowKind& kind);
    WebWindow* find(std::string_view label) const;
    // Whether the window of `label` is still the one that had `serial` when a call was made.
    bool window_is_current(const std::string& label, unsigned long serial) const;
    std::string page_url(const std::string& relative) const;
    void setup();
    void accept_later_launches();
    void remember_window_state(const WebWindow& window);
    void write_window_states();
    void invoke(WebWindow& window, BridgeMessage message, std::shared_ptr<BridgeReply> reply);
    void facility(WebWindow& window, const BridgeMessage& message,
                  std::shared_ptr<BridgeReply> reply);
    void automation_call(WebWindow& window, const BridgeMessage& message,
                         std::shared_ptr<BridgeReply> reply);
    void open_external(const std::string& uri, const std::shared_ptr<BridgeReply>& reply);
    Result<Json> run_command_now(const std::string& name, Json args);

    // The updater facility and the restart after an update (shell_updater.cpp).
    void updater_facility(WebWindow& window, const std::string& op,
                          std::shared_ptr<BridgeReply> reply);
    void restart_after_closing_windows(WebWindow& caller, std::shared_ptr<BridgeReply> reply);
    void advance_restart();
    void close_cancelled(WebWindow& window);
    void restart_window_gone(const std::string& label);

    ShellOptions options_;
    std::string origin_;
    GuiApp app_;
    std::unique_ptr<WebContext> context_;
    CommandTable table_;
    CommandQueues queues_;
    EventHub events_;
    DesktopNotifier notifier_;
    DeepLinkFacility links_;
    std::map<std::string, WebWindow*, std::less<>> windows_;
    std::map<const WebWindow*, unsigned long> serials_;
    unsigned long next_serial_ = 1;
    AppMenuState menu_state_;
    std::set<std::string, std::less<>> menu_focus_labels_;
    std::optional<std::string> window_state_file_;
    WindowStates window_states_;
    std::unique_ptr<FdWatch> instance_watch_;

    // The last offer each window's check found; installing takes the caller's.
    std::map<std::string, ReleaseOffer, std::less<>> offers_;
    bool installing_update_ = false;
    // While installing: the cancel flag of its download and the window that asked for it.
    std::shared_ptr<std::atomic<bool>> update_cancel_;
    std::string update_installer_;
    // Closing the windows one guarded window at a time before a restart.
    struct RestartPlan {
        std::shared_ptr<BridgeReply> reply;
        std::vector<std::string> guarded;  // still to be asked, in order
        std::string closing;               // asked now; its close may be put off by a prompt
    };
    std::optional<RestartPlan> restart_plan_;
    // Work on other threads answers through the main loop only while the shell still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);

    // Automation only: the folder dialog's next answer, what was handed to the opener, the file
    // manager and the notification service instead of the desktop, and the pages' bridge calls.
    std::optional<std::optional<std::string>> preset_folder_;
    Json recorded_opened_ = Json::array();
    Json recorded_notifications_ = Json::array();
    Json recorded_revealed_ = Json::array();
    Json recorded_bridge_calls_ = Json::array();
};

// The rows of the window commands, over the running shell.
void register_window_commands(CommandTable& table, Shell& shell);
// The row of the opener's command for local files.
void register_opener_commands(CommandTable& table, Shell& shell);

}  // namespace vd
