// Keeps every view on the app's own origin. A remote page reached through a link would
// otherwise run in a window whose bridge answers every command.
#include "common/web_rules.hpp"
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
    // WebKitGTK does not tell a frame's navigation from the page's here, so about:blank is
    // admitted for both; such a document has no bridge (the bridge answers only app pages).
    NavigationVerdict verdict = classify_navigation(uri, self->origin_, false);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION &&
        verdict == NavigationVerdict::Allow)
        verdict = NavigationVerdict::Refuse;  // windows are opened by the program, not by pages
    switch (verdict) {
        case NavigationVerdict::Allow:
            webkit_policy_decision_use(decision);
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
    if (classify_navigation(uri, self->origin_, true) == NavigationVerdict::OpenExternally)
        self->host_.on_external_link(*self, uri);
    return nullptr;
}

}  // namespace vd
