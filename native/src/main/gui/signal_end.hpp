#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "common/json.hpp"
#include "main/gui/window_registry.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/web_window.hpp"

namespace vd {

// The end by SIGTERM, SIGINT or SIGHUP (a logout, a shutdown, a kill, Ctrl+C in a terminal): as
// closing the last window, the windows' places written. A window's unsaved drafts cannot wait
// for its prompt then, and nothing is written to a page the user did not save: every window
// holding drafts is asked for them ("drafts:keep"), they are kept in a file of the user's, and
// the project's window takes them back as drafts when it next opens. A window that has not
// answered after a few seconds, or a second signal, does not hold the end up. Main thread only.
class SignalEnd {
  public:
    // `kept_file` is where the drafts are kept; none without a home folder.
    SignalEnd(WindowRegistry& windows, GuiApp& app, std::optional<std::string> kept_file)
        : windows_(windows), app_(app), kept_file_(std::move(kept_file)) {}
    SignalEnd(const SignalEnd&) = delete;
    SignalEnd& operator=(const SignalEnd&) = delete;

    // Takes the three signals over from the default end.
    void install();
    // "drafts.keep" {root, drafts: [{path, text, base}]}: the window's drafts, kept for its
    // project.
    void keep(WebWindow& window, const Json& args, const std::shared_ptr<BridgeReply>& reply);
    // "drafts.takeKept" {root}: the drafts kept for the project, taken out of the file.
    void take(const Json& args, const std::shared_ptr<BridgeReply>& reply);
    // The window of `label` is being destroyed.
    void window_gone(const std::string& label);

  private:
    void asked_to_end(int signal_number);
    void end_when_answered();

    WindowRegistry& windows_;
    GuiApp& app_;
    std::optional<std::string> kept_file_;
    bool ending_ = false;
    // The windows asked for their drafts that have not answered yet.
    std::set<std::string, std::less<>> waiting_;
};

}  // namespace vd
