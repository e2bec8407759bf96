/*
 * Builds the shared WebKit context in the constructor: the storage folders come first, then the
 * context on top of them, then the URI schemes and the signals. The signal handlers hold `this` as
 * a raw pointer, so the object must outlive any signal the context can emit. Under automation,
 * control later passes from the start of a session to its request for a view, which the callback
 * in the options answers.
 */
#include "platform/gui/web_context.hpp"

#include "common/web_rules.hpp"

namespace vd {

WebContext::WebContext(WebContextOptions options) : options_(std::move(options)) {
    // With the identifier `demo` and the usual XDG defaults this gives
    // ~/.local/share/demo/webview, and the cache goes to ~/.cache/demo/webview.
    GCharPtr data_dir(
        g_build_filename(g_get_user_data_dir(), options_.identifier.c_str(), "webview", nullptr));
    GCharPtr cache_dir(
        g_build_filename(g_get_user_cache_dir(), options_.identifier.c_str(), "webview", nullptr));
    auto manager = GObjectPtr<WebKitWebsiteDataManager>::adopt(webkit_website_data_manager_new(
        "base-data-directory", data_dir.get(), "base-cache-directory", cache_dir.get(), nullptr));
    context_ = GObjectPtr<WebKitWebContext>::adopt(
        webkit_web_context_new_with_website_data_manager(manager.get()));
    webkit_web_context_set_cache_model(context_.get(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_.get());
    const std::string app(app_scheme), asset(asset_scheme);
    // Secure, so local storage and module scripts behave as on an https origin; CORS-enabled, so
    // module scripts with the crossorigin attribute load.
    webkit_security_manager_register_uri_scheme_as_secure(security, app.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, app.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, asset.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, asset.c_str());
    register_app_scheme(context_.get());
    // The pointer is to the member, not to the constructor's argument, which has been moved from
    // and ends with the call; since copying is deleted, the member's address stays fixed for the
    // object's life.
    register_asset_scheme(context_.get(), &options_.app_origin);

    g_signal_connect(context_.get(), "download-started", G_CALLBACK(on_download_started), this);
    if (options_.automation) {
        webkit_web_context_set_automation_allowed(context_.get(), TRUE);
        g_signal_connect(context_.get(), "automation-started", G_CALLBACK(on_automation_started),
                         this);
    }
}

void WebContext::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
    // Pages never download files to the disk.
    webkit_download_cancel(download);
}

void WebContext::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                       gpointer data) {
    auto* self = static_cast<WebContext*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, self->options_.app_name.c_str());
    unsigned major = 0, minor = 0, micro = 0;
    // Parts that do not parse keep their zero: "1.4" gives 1, 4, 0, and "2.0.3-beta" gives 2, 0,
    // 3.
    std::sscanf(self->options_.app_version.c_str(), "%u.%u.%u", &major, &minor, &micro);
    webkit_application_info_set_version(info, major, minor, micro);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), self);
}

// Without a callback the answer is null, because calling an empty std::function would throw.
WebKitWebView* WebContext::on_create_web_view(WebKitAutomationSession*, gpointer data) {
    auto* self = static_cast<WebContext*>(data);
    return self->options_.automation_view ? self->options_.automation_view() : nullptr;
}

}  // namespace vd
