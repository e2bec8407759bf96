#pragma once

#include <memory>
#include <string>

#include "common/bridge_message.hpp"
#include "dispatch/command_queues.hpp"
#include "dispatch/command_types.hpp"
#include "main/deep_link.hpp"
#include "main/gui/app_menu.hpp"
#include "main/gui/automation_record.hpp"
#include "main/gui/shell_events.hpp"
#include "main/gui/signal_end.hpp"
#include "main/gui/update_handoff.hpp"
#include "main/gui/window_registry.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/notifications.hpp"
#include "platform/gui/web_window.hpp"

namespace vd {

// What the pages ask of the native side, routed: commands to the dispatcher, events to the hub,
// the framework facilities (windows, dialogs, notifications, the opener, the updater, the
// process) to their owners. Main thread only.
class BridgeRouter {
  public:
    // The parts of the running application the pages reach through the bridge.
    struct Parts {
        std::string origin;  // only pages of this origin are answered
        bool automation = false;
        const CommandTable& commands;
        CommandQueues& queues;
        EventHub& events;
        WindowRegistry& windows;
        AppMenu& menu;
        UpdateHandoff& updates;
        SignalEnd& ends;
        DesktopNotifier& notifier;
        const DeepLinkFacility& links;
        GuiApp& app;
        AutomationRecord& record;
    };

    explicit BridgeRouter(Parts parts) : parts_(std::move(parts)) {}
    BridgeRouter(const BridgeRouter&) = delete;
    BridgeRouter& operator=(const BridgeRouter&) = delete;

    void route(WebWindow& window, BridgeMessage message, std::shared_ptr<BridgeReply> reply);
    // A web, mail or telephone address to the desktop's handler, a mail address without the
    // files it names to attach; `reply` (may be null) hears how it went.
    void open_external(const std::string& address, const std::shared_ptr<BridgeReply>& reply);

  private:
    void invoke(WebWindow& window, BridgeMessage message, std::shared_ptr<BridgeReply> reply);
    void facility(WebWindow& window, const BridgeMessage& message,
                  std::shared_ptr<BridgeReply> reply);
    void automation_call(WebWindow& window, const BridgeMessage& message,
                         std::shared_ptr<BridgeReply> reply);

    Parts parts_;
};

}  // namespace vd
