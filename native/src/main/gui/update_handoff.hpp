#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/gui/window_registry.hpp"
#include "platform/gui/gui_app.hpp"
#include "platform/gui/web_window.hpp"
#include "updater/release_manifest.hpp"

namespace vd {

// The updater's side of the shell: checking the release manifest, installing an update on a
// worker thread with its progress sent to the installing window, and the restart that waits for
// every window to close through its own close request. Main thread only.
class UpdateHandoff {
  public:
    struct Options {
        // The program's own file: an update replaces it.
        std::string program_path;
        // A driven run may fetch the manifest and the update from a loopback server over http.
        bool automation = false;
    };

    UpdateHandoff(Options options, WindowRegistry& windows, GuiApp& app)
        : options_(std::move(options)), windows_(windows), app_(app) {}
    UpdateHandoff(const UpdateHandoff&) = delete;
    UpdateHandoff& operator=(const UpdateHandoff&) = delete;

    // "updater.check" and "updater.downloadAndInstall" of the window's page.
    void facility(WebWindow& window, const std::string& op, std::shared_ptr<BridgeReply> reply);
    // Stops the download of the update being installed; its install then fails with
    // kDownloadCancelledText and leaves the program as it was. Nothing happens without one.
    void cancel_download();
    // "process.restart": every window that may put its close off is asked to close first.
    void restart_after_closing_windows(WebWindow& caller, std::shared_ptr<BridgeReply> reply);
    // The page of `window` kept it open (a prompt for unsaved work was cancelled).
    void close_cancelled(WebWindow& window);
    // The window of `label` is being destroyed.
    void window_gone(const std::string& label);

  private:
    void advance_restart();

    Options options_;
    WindowRegistry& windows_;
    GuiApp& app_;
    // The last offer each window's check found; installing takes the caller's.
    std::map<std::string, ReleaseOffer, std::less<>> offers_;
    bool installing_ = false;
    // While installing: the cancel flag of its download and the window that asked for it.
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::string installer_;
    // Closing the windows one guarded window at a time before a restart.
    struct RestartPlan {
        std::shared_ptr<BridgeReply> reply;
        std::vector<std::string> guarded;  // still to be asked, in order
        std::string closing;               // asked now; its close may be put off by a prompt
    };
    std::optional<RestartPlan> restart_plan_;
    // Work on other threads answers through the main loop only while this still exists.
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace vd
