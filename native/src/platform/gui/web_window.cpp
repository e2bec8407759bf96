#include "platform/gui/web_window.hpp"

#include <algorithm>
#include <utility>

#include "common/bridge_message.hpp"
#include "platform/gui/bridge_script.hpp"
#include "platform/gui/main_loop.hpp"
#include "platform/gui/menu_bar_colours.hpp"
#include "platform/gui/web_context.hpp"

namespace vd {

BridgeReply::BridgeReply(WebKitScriptMessageReply* reply, JSCContext* context)
    : reply_(webkit_script_message_reply_ref(reply)),
      context_(GObjectPtr<JSCContext>::share(context)) {}

BridgeReply::~BridgeReply() {
    if (reply_ == nullptr)
        return;
    // Never left pending: a call nobody answered is rejected, on the main thread even when a
    // worker let go of it last.
    std::string dropped = bridge_error_text("The call was dropped without an answer.");
    if (on_main_thread()) {
        send(dropped);
        return;
    }
    WebKitScriptMessageReply* reply = std::exchange(reply_, nullptr);
    JSCContext* context = static_cast<JSCContext*>(g_object_ref(context_.get()));
    run_on_main([reply, context, dropped = std::move(dropped)] {
        auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context, dropped.c_str()));
        webkit_script_message_reply_return_value(reply, value.get());
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    });
}

// The answer travels as JSON text that the page parses: an object handed over as a script value
// loses the order of its keys on the way, and the pages rely on the order the commands write.
void BridgeReply::send(const std::string& text) {
    if (reply_ == nullptr)
        return;
    auto value = GObjectPtr<JSCValue>::adopt(jsc_value_new_string(context_.get(), text.c_str()));
    send_value(value.get());
}

// A string value goes as the only item of an array, which the page tells from JSON text; its
// bytes go by length, so a page's text may hold any character, NUL included. They are handed
// over, not copied: a copy of a page of megabytes held the main thread for milliseconds.
void BridgeReply::send(BridgeAnswer answer) {
    if (!answer.is_string_value) {
        send(answer.text);
        return;
    }
    if (reply_ == nullptr)
        return;
    auto* text = new std::string(std::move(answer.text));
    GBytes* bytes = g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer held) { delete static_cast<std::string*>(held); },
        text);
    auto item = GObjectPtr<JSCValue>::adopt(jsc_value_new_string_from_bytes(context_.get(), bytes));
    g_bytes_unref(bytes);
    GPtrArray* items = g_ptr_array_new();
    g_ptr_array_add(items, item.get());
    auto array =
        GObjectPtr<JSCValue>::adopt(jsc_value_new_array_from_garray(context_.get(), items));
    g_ptr_array_unref(items);
    send_value(array.get());
}

void BridgeReply::send_value(JSCValue* value) {
    webkit_script_message_reply_return_value(reply_, value);
    webkit_script_message_reply_unref(reply_);
    reply_ = nullptr;
    // The last reference of this reply may go on a worker; the context is let go here, on the
    // main thread.
    context_ = GObjectPtr<JSCContext>();
}

void BridgeReply::discard() {
    if (reply_ == nullptr)
        return;
    webkit_script_message_reply_unref(std::exchange(reply_, nullptr));
    context_ = GObjectPtr<JSCContext>();
}

void BridgeReply::resolve(const Json& value) {
    send(bridge_value_text(value));
}

void BridgeReply::reject(const std::string& error_text) {
    send(bridge_error_text(error_text));
}

void BridgeReply::answer(const Result<Json>& outcome) {
    send(bridge_answer(outcome));
}

WebWindow::WebWindow(WebWindowHost& host, std::string label)
    : host_(host), label_(std::move(label)) {}

WebWindow* WebWindow::create(GtkApplication* app, WebContext& context, WebWindowHost& host,
                             const WebWindowSpec& spec) {
    auto* self = new WebWindow(host, spec.label);
    self->origin_ = context.app_origin();
    self->own_address_ = spec.url;

    self->content_ = GObjectPtr<WebKitUserContentManager>::adopt(webkit_user_content_manager_new());
    const std::string script =
        bridge_user_script(spec.label, context.automation(), context.app_links());
    WebKitUserScript* user_script =
        webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(self->content_.get(), user_script);
    webkit_user_script_unref(user_script);
    const std::string handler(bridge_handler_name);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        self->content_.get(), handler.c_str(), nullptr);
    self->message_signal_ =
        VD_CONNECT(self->content_.get(), ("script-message-with-reply-received::" + handler).c_str(),
                   on_script_message, self);

    WebKitSettings* settings = webkit_settings_new_with_settings(
        "enable-developer-extras", context.automation() ? TRUE : FALSE,
        "enable-back-forward-navigation-gestures", FALSE,
        "javascript-can-open-windows-automatically", TRUE,
        "enable-write-console-messages-to-stdout", context.automation() ? TRUE : FALSE, nullptr);
    self->view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                               "user-content-manager", self->content_.get(),
                                               "settings", settings, "is-controlled-by-automation",
                                               context.automation() ? TRUE : FALSE, nullptr));
    g_object_unref(settings);
    webkit_web_view_set_background_color(self->view_, &spec.background);
    gtk_widget_set_size_request(GTK_WIDGET(self->view_), spec.min_width, spec.min_height);

    self->window_ = GTK_WINDOW(gtk_application_window_new(app));
    gtk_window_set_title(self->window_, spec.title.c_str());
    gtk_window_set_default_size(self->window_, spec.width, spec.height);
    gtk_window_set_resizable(self->window_, TRUE);
    gtk_window_set_role(self->window_, spec.label.c_str());
    gtk_container_add(GTK_CONTAINER(self->window_), GTK_WIDGET(self->view_));
    gtk_widget_show(GTK_WIDGET(self->view_));
    (void)self->set_background_color(gdk_rgba_to_string(&spec.background));
    // Until the page says its theme, the bar goes with the dark background the window starts on.
    set_menu_bar_dark(self->window_, true);

    g_signal_connect(self->window_, "delete-event", G_CALLBACK(on_delete_event), self);
    g_signal_connect(self->window_, "destroy", G_CALLBACK(on_destroy), self);
    g_signal_connect(self->window_, "window-state-event", G_CALLBACK(on_window_state), self);
    g_signal_connect(self->window_, "focus-in-event", G_CALLBACK(on_focus_in), self);
    g_signal_connect(self->window_, "key-press-event", G_CALLBACK(on_key_press), self);
    g_signal_connect(self->window_, "configure-event", G_CALLBACK(on_configure), self);
    self->normal_width_ = spec.width;
    self->normal_height_ = spec.height;
    g_signal_connect(self->view_, "button-press-event", G_CALLBACK(on_button_press), self);
    g_signal_connect(self->view_, "decide-policy", G_CALLBACK(on_decide_policy), self);
    g_signal_connect(self->view_, "create", G_CALLBACK(on_create), self);
    g_signal_connect(self->view_, "permission-request", G_CALLBACK(on_permission_request), nullptr);
    g_signal_connect(self->view_, "load-changed", G_CALLBACK(on_load_changed), self);

    if (const auto html = app_page_html(spec.url))
        webkit_web_view_load_html(self->view_, html->c_str(), spec.url.c_str());
    else
        webkit_web_view_load_uri(self->view_, spec.url.c_str());
    return self;
}

std::string WebWindow::page_address() const {
    const char* uri = view_ != nullptr ? webkit_web_view_get_uri(view_) : nullptr;
    return uri != nullptr ? uri : "";
}

bool WebWindow::visible() const {
    return gtk_widget_get_visible(GTK_WIDGET(window_));
}

bool WebWindow::has_focus() const {
    return gtk_window_is_active(window_);
}

void WebWindow::show_and_focus() {
    gtk_widget_show(GTK_WIDGET(window_));
    gtk_window_present(window_);
}

void WebWindow::raise() {
    if (minimized_)
        gtk_window_deiconify(window_);
    // gtk_window_present would also show a hidden window; a window its page has not shown yet
    // stays hidden until the page or the reveal fallback shows it.
    if (visible())
        gtk_window_present(window_);
}

void WebWindow::set_title(const std::string& title) {
    gtk_window_set_title(window_, title.c_str());
}

Status WebWindow::set_background_color(const std::string& css_colour) {
    GdkRGBA colour;
    if (!gdk_rgba_parse(&colour, css_colour.c_str()))
        return fail("invalid colour " + css_colour);
    colour.alpha = 1.0;
    webkit_web_view_set_background_color(view_, &colour);
    // The window behind the view, seen while resizing and before the first frame.
    GCharPtr text(gdk_rgba_to_string(&colour));
    const std::string css = std::string("window { background-color: ") + text.get() + "; }";
    auto provider = GObjectPtr<GtkCssProvider>::adopt(gtk_css_provider_new());
    gtk_css_provider_load_from_data(provider.get(), css.c_str(), -1, nullptr);
    GtkStyleContext* style = gtk_widget_get_style_context(GTK_WIDGET(window_));
    if (auto* old = static_cast<GtkStyleProvider*>(g_object_get_data(G_OBJECT(window_), "vd-bg")))
        gtk_style_context_remove_provider(style, old);
    gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_set_data_full(G_OBJECT(window_), "vd-bg", g_object_ref(provider.get()),
                           g_object_unref);
    return ok_status();
}

void WebWindow::set_theme(std::optional<std::string> theme) {
    theme_ = std::move(theme);
    if (theme_ == "light" || theme_ == "dark")
        set_menu_bar_dark(window_, theme_ == "dark");
}

void WebWindow::set_unsaved_drafts(int count) {
    const bool had = drafts_ > 0;
    drafts_ = std::max(0, count);
    // A window being destroyed may have left its application already; the running one holds
    // the request.
    GtkApplication* app = gtk_window_get_application(window_);
    if (app == nullptr && G_IS_APPLICATION(g_application_get_default()))
        app = GTK_APPLICATION(g_application_get_default());
    if (app == nullptr || had == (drafts_ > 0))
        return;
    if (drafts_ > 0) {
        // 0 when no session manager (nor the portal) is there to ask.
        inhibit_cookie_ = gtk_application_inhibit(app, window_, GTK_APPLICATION_INHIBIT_LOGOUT,
                                                  "Unsaved changes");
    } else if (inhibit_cookie_ != 0) {
        gtk_application_uninhibit(app, inhibit_cookie_);
        inhibit_cookie_ = 0;
    }
}

void WebWindow::start_dragging() {
    if (press_button_ == 0)
        return;
    gtk_window_begin_move_drag(window_, static_cast<gint>(press_button_), press_x_, press_y_,
                               press_time_);
}

void WebWindow::request_close() {
    if (close_handlers_ > 0)
        deliver_event(close_requested_event, nullptr);
    else
        destroy();
}

void WebWindow::destroy() {
    gtk_widget_destroy(GTK_WIDGET(window_));
}

void WebWindow::deliver_event(std::string_view name, const Json& payload) {
    if (view_ == nullptr)
        return;
    const std::string message =
        to_json_text(Json{{"event", std::string(name)}, {"payload", payload}});
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    g_variant_dict_insert(&args, "message", "s", message.c_str());
    // A fixed function body; the event travels as its argument, a string the page parses.
    const std::string body = std::string("const receive = window[") + "\"" +
                             std::string(bridge_receiver_name) + "\"" +
                             "]; if (typeof receive === 'function') receive(message);";
    webkit_web_view_call_async_javascript_function(view_, body.c_str(), -1,
                                                   g_variant_dict_end(&args), nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
}

gboolean WebWindow::on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (self->close_handlers_ > 0) {
        self->deliver_event(close_requested_event, nullptr);
        return TRUE;  // the page decides, and destroys the window unless it vetoes
    }
    return FALSE;
}

void WebWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    self->set_unsaved_drafts(0);
    self->host_.on_window_destroyed(*self);
    self->message_signal_.disconnect();
    if (self->content_) {
        webkit_user_content_manager_unregister_script_message_handler(
            self->content_.get(), std::string(bridge_handler_name).c_str());
    }
    delete self;
}

gboolean WebWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    self->minimized_ = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    self->maximized_ = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    self->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    return FALSE;
}

gboolean WebWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (!self->maximized_ && !self->fullscreen_ && !self->minimized_) {
        gtk_window_get_position(self->window_, &self->normal_x_, &self->normal_y_);
        gtk_window_get_size(self->window_, &self->normal_width_, &self->normal_height_);
    }
    return FALSE;
}

// The page sees every key first: the window hands the press to the focused web view before the
// toolkit looks for an accelerator. WebKit answers at once that it took the event, asks the page,
// and when the page leaves the key alone (no preventDefault) dispatches the same event again,
// this time letting it through; only then does the menu's accelerator run. So an editor keeps its
// own undo and clipboard keys, and a key press runs one action, never two.
gboolean WebWindow::on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    GtkWidget* focus = gtk_window_get_focus(self->window_);
    const bool in_view =
        focus != nullptr && (focus == GTK_WIDGET(self->view_) ||
                             gtk_widget_is_ancestor(focus, GTK_WIDGET(self->view_)));
    if (!in_view)
        return FALSE;
    if (gtk_widget_event(focus, reinterpret_cast<GdkEvent*>(event)))
        return TRUE;
    // Given back by the page: the accelerators and mnemonics, and nothing else, so the event
    // does not travel into the web view a second time.
    gtk_window_activate_key(self->window_, event);
    return TRUE;
}

// The table's editing commands are the web view's own names for them.
static_assert(predefined_item(PredefinedItem::Undo).editing_command == WEBKIT_EDITING_COMMAND_UNDO);
static_assert(predefined_item(PredefinedItem::Redo).editing_command == WEBKIT_EDITING_COMMAND_REDO);
static_assert(predefined_item(PredefinedItem::Cut).editing_command == WEBKIT_EDITING_COMMAND_CUT);
static_assert(predefined_item(PredefinedItem::Copy).editing_command == WEBKIT_EDITING_COMMAND_COPY);
static_assert(predefined_item(PredefinedItem::Paste).editing_command ==
              WEBKIT_EDITING_COMMAND_PASTE);
static_assert(predefined_item(PredefinedItem::SelectAll).editing_command ==
              WEBKIT_EDITING_COMMAND_SELECT_ALL);

void WebWindow::run_predefined(PredefinedItem which) {
    const PredefinedItemRow& row = predefined_item(which);
    switch (row.effect) {
        case PredefinedEffect::EditingCommand:
            webkit_web_view_execute_editing_command(view_,
                                                    std::string(row.editing_command).c_str());
            break;
        case PredefinedEffect::ToggleFullScreen:
            if (fullscreen_)
                gtk_window_unfullscreen(window_);
            else
                gtk_window_fullscreen(window_);
            break;
        case PredefinedEffect::Minimise:
            gtk_window_iconify(window_);
            break;
        case PredefinedEffect::ToggleMaximise:
            if (maximized_)
                gtk_window_unmaximize(window_);
            else
                gtk_window_maximize(window_);
            break;
        case PredefinedEffect::RequestClose:
            request_close();
            break;
    }
}

WindowState WebWindow::geometry() const {
    WindowState g;
    g.x = normal_x_;
    g.y = normal_y_;
    g.width = normal_width_;
    g.height = normal_height_;
    g.maximized = maximized_;
    g.fullscreen = fullscreen_;
    g.visible = visible();
    g.decorated = gtk_window_get_decorated(window_);
    return g;
}

void WebWindow::restore_geometry(const WindowState& saved, bool place) {
    if (saved.width > 0 && saved.height > 0) {
        gtk_window_resize(window_, saved.width, saved.height);
        normal_width_ = saved.width;
        normal_height_ = saved.height;
    }
    if (place) {
        gtk_window_move(window_, saved.x, saved.y);
        normal_x_ = saved.x;
        normal_y_ = saved.y;
    }
    gtk_window_set_decorated(window_, saved.decorated ? TRUE : FALSE);
    if (saved.maximized)
        gtk_window_maximize(window_);
    if (saved.fullscreen)
        gtk_window_fullscreen(window_);
}

gboolean WebWindow::on_focus_in(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    self->host_.on_window_focused(*self);
    return FALSE;
}

gboolean WebWindow::on_button_press(GtkWidget*, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    self->press_button_ = event->button;
    self->press_x_ = static_cast<int>(event->x_root);
    self->press_y_ = static_cast<int>(event->y_root);
    self->press_time_ = event->time;
    return FALSE;
}

gboolean WebWindow::on_script_message(WebKitUserContentManager*, JSCValue* value,
                                      WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    auto answer = std::make_shared<BridgeReply>(reply, jsc_value_get_context(value));
    if (!jsc_value_is_string(value)) {
        answer->reject("The bridge accepts JSON text only.");
        return TRUE;
    }
    GCharPtr text(jsc_value_to_string(value));
    auto message = read_bridge_message(text.get());
    if (!message) {
        answer->reject(message.error().text);
        return TRUE;
    }
    self->host_.on_bridge_message(*self, std::move(message).value(), std::move(answer));
    return TRUE;
}

gboolean WebWindow::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request,
                                          gpointer) {
    // Camera, microphone, location, web notifications and the like: the pages need none, and
    // desktop notifications go through the notification facility.
    webkit_permission_request_deny(request);
    return TRUE;
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    // A new document has registered no close handlers yet.
    if (event == WEBKIT_LOAD_STARTED)
        static_cast<WebWindow*>(data)->close_handlers_ = 0;
}

}  // namespace vd
