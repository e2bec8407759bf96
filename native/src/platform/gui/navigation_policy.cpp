// Keeps every view on the page the program opened it with. A remote page reached through a link
// would otherwise run in a window whose bridge answers every command, and another screen or
// project of the app would take over the window, its label and its permissions.
#include <utility>

#include "common/web_rules.hpp"
#include "platform/gui/bridge_script.hpp"
#include "platform/gui/web_window.hpp"

namespace vd {

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;  // responses: the default
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    const char* uri_text = webkit_uri_request_get_uri(request);
    const std::string uri = uri_text != nullptr ? uri_text : "";
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && !self->own_address_known_) {
        // The view's first navigation is the load create() started, before any page existed:
        // its address as the engine spells it (escapes and all) is the window's own from now on.
        self->own_address_known_ = true;
        self->own_address_ = uri;
    }
    const bool reload =
        webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_RELOAD;
    NavigationVerdict verdict = classify_navigation(uri, self->origin_, self->own_address_, reload);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION &&
        verdict != NavigationVerdict::OpenExternally)
        verdict = NavigationVerdict::Refuse;  // windows are opened by the program, not by pages
    switch (verdict) {
        case NavigationVerdict::Allow:
            webkit_policy_decision_use(decision);
            break;
        case NavigationVerdict::LoadOwnPage:
            // A page that guards its closing (unsaved drafts) is asked first; it reloads through
            // reload_page() once nothing would be lost.
            if (self->close_handlers_ == 0 || std::exchange(self->reload_permitted_, false)) {
                webkit_policy_decision_use(decision);
            } else {
                webkit_policy_decision_ignore(decision);
                self->deliver_event(reload_requested_event, nullptr);
            }
            break;
        case NavigationVerdict::LoadBlank:
            // Nothing of the app goes there; a page without a guard has nothing to lose (the
            // end-to-end tests draw sketches on one), one with a guard is never blanked.
            if (self->close_handlers_ == 0)
                webkit_policy_decision_use(decision);
            else
                webkit_policy_decision_ignore(decision);
            break;
        case NavigationVerdict::OpenExternally:
            webkit_policy_decision_ignore(decision);
            self->host_.on_external_link(*self, uri);
            break;
        case NavigationVerdict::Refuse:
            webkit_policy_decision_ignore(decision);
            break;
    }
    return TRUE;
}

GtkWidget* WebWindow::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    // window.open: the program opens its windows itself, so a page never gets a new view; a web,
    // mail or telephone address goes to the system's handler.
    auto* self = static_cast<WebWindow*>(data);
    const char* uri_text = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string uri = uri_text != nullptr ? uri_text : "";
    if (classify_navigation(uri, self->origin_, self->own_address_, false) ==
        NavigationVerdict::OpenExternally)
        self->host_.on_external_link(*self, uri);
    return nullptr;
}

void WebWindow::reload_page() {
    reload_permitted_ = true;
    webkit_web_view_reload(view_);
}

}  // namespace vd
