#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dispatch/command_queues.hpp"
#include "dispatch/command_types.hpp"
#include "main/deep_link.hpp"
#include "main/gui/app_menu.hpp"
#include "main/gui/automation_record.hpp"
#include "main/gui/bridge_router.hpp"
#include "main/gui/shell_events.hpp"
#include "main/gui/signal_end.hpp"
#include "main/gui/update_handoff.hpp"
#include "main/gui/window_registry.hpp"
#include "main/local_file_open.hpp"
#include "main/window_actions.hpp"
#include "platform/gui/fd_watch.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/notifications.hpp"
#include "platform/gui/web_context.hpp"
#include "platform/gui/web_window.hpp"
#include "platform/single_instance.hpp"

namespace vd {

struct ShellOptions {
    std::vector<std::string> argv;  // program path first
    bool automation = false;
    // The running instance's socket, when this process is it; later launches arrive there.
    InstanceServer* instance = nullptr;
    // The program's own file, read at start-up: an update replaces it, a restart starts it.
    std::string program_path;
};

// The running application: the toolkit application, the shared web context, the event hub and
// the command table, with the parts it is composed of: the window registry, the bridge router,
// the application menu and the updater's hand-off. Everything here runs on the main thread
// except EventHub::emit and the completion of task commands.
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
    void cancel_update_download() { updates_.cancel_download(); }
    static std::string_view version();
    Json list_app_windows();
    // A file below a docs root that is not a page: opened with its default application, or
    // revealed in the file manager when opening it could run it. The file is read on a worker;
    // answers through `done`.
    void open_local_file(const std::string& path, std::shared_ptr<Completion> done);

    const CommandTable& commands() const { return table_; }

    // WindowActions
    Status open_picker() override;
    Status open_project_window_for_path(const std::string& path) override;
    std::vector<std::string> window_labels() override { return windows_.labels(); }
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
    // A window of `kind`; picker and project windows carry the project-only menu items along.
    Result<WebWindow*> create_window(const std::string& label, const std::string& address,
                                     const WindowKind& kind, bool follows_menu);
    std::string page_url(const std::string& relative) const;
    void setup();
    void accept_later_launches();
    // An Edit, View or Window item of the toolkit's own, on the focused window.
    void run_predefined_item(PredefinedItem which);
    Result<Json> run_command_now(const std::string& name, Json args);
    void hand_over(const LocalFilePlan& plan, Completion& done);

    ShellOptions options_;
    std::string origin_;
    GuiApp app_;
    std::unique_ptr<WebContext> context_;
    CommandTable table_;
    CommandQueues queues_;
    EventHub events_;
    DesktopNotifier notifier_;
    DeepLinkFacility links_;
    AutomationRecord record_;
    WindowRegistry windows_;
    AppMenu menu_;
    UpdateHandoff updates_;
    SignalEnd ends_;
    BridgeRouter router_;
    std::unique_ptr<FdWatch> instance_watch_;
};

// The rows of the window commands, over the running shell.
void register_window_commands(CommandTable& table, Shell& shell);
// The row of the opener's command for local files.
void register_opener_commands(CommandTable& table, Shell& shell);

}  // namespace vd
