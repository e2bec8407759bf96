/*
 * Hands an address to GIO's default handler and turns a failed launch into a status that carries
 * GLib's message.
 */
#include "platform/gui/opener.hpp"

#include <gio/gio.h>

#include "platform/gui/gtk_handles.hpp"

namespace vd {

Status open_with_default_handler(const std::string& uri) {
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error))
        return ok_status();
    // Frees the error after its message is copied.
    GErrorPtr owned(error);
    return fail(std::string("cannot open ") + uri + ": " +
                (error ? error->message : "unknown error"));
}

}  // namespace vd
