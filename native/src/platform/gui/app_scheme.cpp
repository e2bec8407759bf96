// The app URI scheme: answers every request of the app's origin from the embedded asset table.
#include <libsoup/soup.h>

#include "common/page_document.hpp"
#include "common/web_rules.hpp"
#include "platform/gui/asset_table.hpp"
#include "platform/gui/web_context.hpp"

namespace vd {
namespace {

void finish_with_bytes(WebKitURISchemeRequest* request, std::string body, int status,
                       std::string_view content_type, bool is_page) {
    const gint64 length = static_cast<gint64>(body.size());
    auto* heap = new std::string(std::move(body));
    auto bytes = g_bytes_new_with_free_func(
        heap->data(), heap->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, heap);
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), status, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), std::string(content_type).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // The header list replaces what set_content_type said; the type must be in it too, or
    // "nosniff" makes the engine drop stylesheets.
    soup_message_headers_append(headers, "Content-Type", std::string(content_type).c_str());
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    if (is_page)
        soup_message_headers_append(headers, "Content-Security-Policy",
                                    app_content_security_policy().c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The table entry that answers an app-origin path (see lookup_app_asset).
const EmbeddedAsset* app_asset_for(std::string_view path) {
    auto key = lookup_app_asset(
        path, [](std::string_view k) { return find_embedded_asset(k) != nullptr; });
    return key ? find_embedded_asset(*key) : nullptr;
}

void on_app_request(WebKitURISchemeRequest* request, gpointer) {
    const char* path = webkit_uri_scheme_request_get_path(request);
    const EmbeddedAsset* asset = app_asset_for(path != nullptr ? path : "");
    if (asset == nullptr) {
        finish_with_bytes(request, "The web UI is not part of this build.", 404, "text/plain",
                          false);
        return;
    }
    auto data = decompress_embedded_asset(*asset);
    if (!data) {
        finish_with_bytes(request, data.error().text, 500, "text/plain", false);
        return;
    }
    const std::string_view type = content_type_for(asset->key);
    finish_with_bytes(request, std::move(data).value(), 200, type, type == "text/html");
}

}  // namespace

std::string app_content_security_policy() {
    // Only the app's own scripts run: its module files and the page's pre-paint script by hash.
    // WebAssembly may compile (the sketch layout engine); styles may be inline (the editors and
    // the UI set style attributes); images come from the app, local files through the asset
    // scheme, data: and blob:, and pages may show remote pictures over http(s). data: and blob:
    // are never script sources.
    std::string script_src = "script-src 'self'";
    for (std::string_view hash : embedded_inline_script_hashes()) {
        script_src += ' ';
        script_src += hash;
    }
    script_src += " 'wasm-unsafe-eval'";
    return "default-src 'self'; " + script_src +
           "; style-src 'self' 'unsafe-inline'; img-src 'self' asset: data: blob: https: http:; "
           "font-src 'self' data:; connect-src 'self' asset:; media-src 'self' asset: blob:; "
           "object-src 'none'; base-uri 'self'; form-action 'none'; frame-ancestors 'none'";
}

std::optional<std::string> app_page_html(std::string_view url) {
    const auto path = app_page_path(url);
    if (!path)
        return std::nullopt;
    const EmbeddedAsset* asset = app_asset_for(*path);
    if (asset == nullptr || content_type_for(asset->key) != "text/html")
        return std::nullopt;
    auto data = decompress_embedded_asset(*asset);
    if (!data)
        return std::nullopt;
    return with_policy_meta(data.value(), app_content_security_policy());
}

void register_app_scheme(WebKitWebContext* context) {
    webkit_web_context_register_uri_scheme(context, std::string(app_scheme).c_str(), on_app_request,
                                           nullptr, nullptr);
}

}  // namespace vd
