#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "common/bridge_message.hpp"
#include "common/json.hpp"
#include "common/menu_tree.hpp"
#include "common/result.hpp"
#include "platform/gui/gtk_handles.hpp"
#include "platform/window_state.hpp"

namespace vd {

class WebContext;
class WebWindow;

// Answers one page call exactly once, on the main thread: with data, never with script.
class BridgeReply {
  public:
    BridgeReply(WebKitScriptMessageReply* reply, JSCContext* context);
    BridgeReply(const BridgeReply&) = delete;
    BridgeReply& operator=(const BridgeReply&) = delete;
    ~BridgeReply();
    void resolve(const Json& value);
    void reject(const std::string& error_text);
    void answer(const Result<Json>& outcome);
    void send(BridgeAnswer answer);
    // Lets go of a call whose page is gone, without answering it.
    void discard();

  private:
    void send(const std::string& text);
    void send_value(JSCValue* value);
    WebKitScriptMessageReply* reply_;
    GObjectPtr<JSCContext> context_;
};

// What the program does with its windows' traffic. Called on the main thread.
class WebWindowHost {
  public:
    virtual ~WebWindowHost() = default;
    virtual void on_bridge_message(WebWindow& window, BridgeMessage message,
                                   std::shared_ptr<BridgeReply> reply) = 0;
    // A navigation or new window to a web, mail or telephone address: the system's handler
    // should open it instead.
    virtual void on_external_link(WebWindow& window, const std::string& uri) = 0;
    virtual void on_window_focused(WebWindow& window) = 0;
    // The window is being destroyed; drop every reference to it.
    virtual void on_window_destroyed(WebWindow& window) = 0;
};

struct WebWindowSpec {
    std::string label;
    std::string url;  // absolute
    std::string title;
    int width = 1100;
    int height = 720;
    int min_width = 720;
    int min_height = 480;
    GdkRGBA background{9 / 255.0, 9 / 255.0, 11 / 255.0, 1.0};
};

// One native window hosting one web view. The window owns itself: it lives until the toolkit
// destroys it, and tells the host just before.
class WebWindow {
  public:
    static WebWindow* create(GtkApplication* app, WebContext& context, WebWindowHost& host,
                             const WebWindowSpec& spec);
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    const std::string& label() const { return label_; }
    GtkWindow* gtk_window() const { return window_; }
    WebKitWebView* web_view() const { return view_; }
    // The page's current address; empty when it cannot be read.
    std::string page_address() const;

    bool visible() const;
    bool minimized() const { return minimized_; }
    bool has_focus() const;
    // Shows the window and gives it the focus.
    void show_and_focus();
    // Restores a minimised window and gives it the focus; a hidden window stays hidden.
    void raise();

    void set_title(const std::string& title);
    Status set_background_color(const std::string& css_colour);
    // The page's resolved theme, "light" or "dark"; the menu bar follows it.
    void set_theme(std::optional<std::string> theme);
    const std::optional<std::string>& theme() const { return theme_; }
    void start_dragging();
    // A close request, as the window manager's close button makes it: the page may veto.
    void request_close();
    // Closes without asking.
    void destroy();
    // Loads the window's own page again, past the page's guard: the page asked for it (a reload
    // it had put off until its drafts were saved or dropped).
    void reload_page();
    void set_close_handler_count(int count) { close_handlers_ = count; }
    // Whether the page has close handlers that may put a close off (an unsaved-changes prompt).
    int close_handler_count() const { return close_handlers_; }
    // How many unsaved drafts the page holds. While there are any, the window asks the desktop
    // session to hold a logout (its dialog then names the program), so the page's own prompt can
    // ask about them.
    void set_unsaved_drafts(int count);
    int unsaved_drafts() const { return drafts_; }
    // Whether a logout is held for this window now: the session took the request.
    bool holds_logout() const { return inhibit_cookie_ != 0; }

    // An Edit, View or Window menu item the toolkit would act on by itself: editing commands go
    // to the web view, the rest to the window (Close Window as a close request the page may veto).
    void run_predefined(PredefinedItem which);

    // Where the window is and how it looks now, for saving; `restore_geometry` puts a saved one
    // back before the window is first shown.
    WindowState geometry() const;
    void restore_geometry(const WindowState& saved, bool place);

    // Hands an event to the page ({event, payload} as JSON text, read as data).
    void deliver_event(std::string_view name, const Json& payload);

  private:
    WebWindow(WebWindowHost& host, std::string label);
    ~WebWindow() = default;

    static gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer self);
    static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure* event, gpointer self);
    static gboolean on_button_press(GtkWidget*, GdkEventButton* event, gpointer self);
    static gboolean on_script_message(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                          gpointer);
    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);

    WebWindowHost& host_;
    std::string label_;
    std::string origin_;
    // The address the window was opened with, as the engine spells it once it has loaded it.
    std::string own_address_;
    bool own_address_known_ = false;
    // One reload lets itself through the page's guard: the page asked for it.
    bool reload_permitted_ = false;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    GObjectPtr<WebKitUserContentManager> content_;
    SignalConnection message_signal_;
    bool minimized_ = false;
    bool maximized_ = false;
    bool fullscreen_ = false;
    // The last size and place while neither maximised nor full screen.
    int normal_x_ = 0, normal_y_ = 0, normal_width_ = 0, normal_height_ = 0;
    int close_handlers_ = 0;
    int drafts_ = 0;
    guint inhibit_cookie_ = 0;
    std::optional<std::string> theme_;
    // The last button press on the page, for starting a window drag from it.
    guint press_button_ = 0;
    int press_x_ = 0, press_y_ = 0;
    guint32 press_time_ = 0;
};

}  // namespace vd
