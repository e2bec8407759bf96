#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "platform/gui/gtk_handles.hpp"

namespace vd {

struct WebContextOptions {
    std::string identifier;  // names the folders of the web view's storage
    std::string app_name;
    std::string app_version;
    // The origin pages are served from; requests of the asset scheme are answered only to pages
    // of this origin.
    std::string app_origin;
    bool automation = false;
    // The addresses the pages open (help, website, issues, the Node.js download page).
    Json app_links = Json::object();
    // Under automation: the view a new WebDriver session drives.
    std::function<WebKitWebView*()> automation_view;
};

// The one web context every view shares: persistent storage under the XDG data and cache
// folders (so local storage is shared by all windows and survives restarts), the app and asset
// URI schemes, no downloads, and WebDriver automation when asked for.
class WebContext {
  public:
    explicit WebContext(WebContextOptions options);
    WebContext(const WebContext&) = delete;
    WebContext& operator=(const WebContext&) = delete;

    WebKitWebContext* get() const { return context_.get(); }
    bool automation() const { return options_.automation; }
    const Json& app_links() const { return options_.app_links; }
    const std::string& app_origin() const { return options_.app_origin; }

  private:
    static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                      gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession*, gpointer self);
    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer);

    WebContextOptions options_;
    GObjectPtr<WebKitWebContext> context_;
};

// The URI scheme handlers (one file each).
void register_app_scheme(WebKitWebContext* context);
void register_asset_scheme(WebKitWebContext* context, const std::string* app_origin);

// The content security policy of the app's pages.
std::string app_content_security_policy();
// The HTML of the app page `url` names, its policy in a meta element (see page_document); none
// when the address is not of the embedded app origin or names no page there, and the view then
// loads it as any address.
std::optional<std::string> app_page_html(std::string_view url);

}  // namespace vd
