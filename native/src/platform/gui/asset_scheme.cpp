// The asset URI scheme: local files below a docs root, for the pages' images and banners.
#include <fcntl.h>
#include <gio/gunixinputstream.h>
#include <libsoup/soup.h>
#include <sys/stat.h>

#include "common/web_rules.hpp"
#include "platform/gui/web_context.hpp"

namespace vd {
namespace {

// Ends the request with an empty body, hence the stream length of 0; `why` travels only as the
// status's reason phrase.
void refuse(WebKitURISchemeRequest* request, int status, const std::string& why) {
    auto stream = GObjectPtr<GInputStream>::adopt(g_memory_input_stream_new());
    auto response =
        GObjectPtr<WebKitURISchemeResponse>::adopt(webkit_uri_scheme_response_new(stream.get(), 0));
    webkit_uri_scheme_response_set_status(response.get(), status, why.c_str());
    webkit_uri_scheme_response_set_content_type(response.get(), "text/plain");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    const std::string& origin = *static_cast<const std::string*>(data);
    // Only the app's own pages may read local files.
    WebKitWebView* view = webkit_uri_scheme_request_get_web_view(request);
    const char* page = view != nullptr ? webkit_web_view_get_uri(view) : nullptr;
    // A request without a view, or from a view with no address yet, has no origin to compare and
    // is refused as well.
    if (page == nullptr || !uri_has_origin(page, origin)) {
        refuse(request, 403, "Forbidden");
        return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto file = resolve_asset_request(path != nullptr ? path : "");
    if (!file) {
        // rfind at position 0 tests for a prefix: an error text starting with "not found" becomes
        // 404, any other 403. Rewording the errors of resolve_asset_request therefore changes the
        // status sent here.
        refuse(request, file.error().text.rfind("not found", 0) == 0 ? 404 : 403,
               file.error().text);
        return;
    }
    // Open what was checked; O_NOFOLLOW refuses a link put in its place since.
    const int fd = ::open(file->c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    // fstat asks the open descriptor, not the path, so the type and size belong to the very file
    // that is streamed. A folder opens without error when read-only, so S_ISREG has to turn it
    // away.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        refuse(request, 403, "Forbidden");
        return;
    }
    // TRUE hands the descriptor to the stream, which closes it; from here on there must be no
    // ::close(fd).
    auto stream = GObjectPtr<GInputStream>::adopt(g_unix_input_stream_new(fd, TRUE));
    auto response = GObjectPtr<WebKitURISchemeResponse>::adopt(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(st.st_size)));
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(),
                                                std::string(content_type_for(*file)).c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // The type is repeated because this header list replaces what set_content_type said, and
    // "nosniff" keeps the engine from guessing it.
    soup_message_headers_append(headers, "Content-Type",
                                std::string(content_type_for(*file)).c_str());
    // The pages and the asset scheme have different origins, so a script's fetch can read the
    // answer only with this header.
    soup_message_headers_append(headers, "Access-Control-Allow-Origin", origin.c_str());
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    soup_message_headers_append(headers, "Cache-Control", "no-cache");
    // The response takes ownership of `headers`, so they are not released here.
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

// Only the pointer is registered, and on_asset_request reads through it on each request, so the
// string must outlive the context's use of the scheme. There is no destroy callback: the caller
// keeps ownership.
void register_asset_scheme(WebKitWebContext* context, const std::string* app_origin) {
    webkit_web_context_register_uri_scheme(context, std::string(asset_scheme).c_str(),
                                           on_asset_request, const_cast<std::string*>(app_origin),
                                           nullptr);
}

}  // namespace vd
