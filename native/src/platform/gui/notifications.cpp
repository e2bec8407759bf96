/*
 * Sends desktop notifications over the session bus and reports each outcome through a callback.
 * The constructor connects once, and only where a bus seems to exist; without a connection
 * notify() reports success at once. Otherwise the call is asynchronous, and its callback travels
 * in a heap record that on_notified() frees.
 */
#include "platform/gui/notifications.hpp"

#include <cstdlib>

namespace vd {
namespace {

// Connecting must not start a bus of its own (autolaunch) where the session has none.
bool session_bus_configured() {
    // An address that is set but empty counts as missing, and the socket named "bus" in the user's
    // runtime directory decides instead.
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    const char* runtime = g_get_user_runtime_dir();
    GCharPtr socket(g_build_filename(runtime, "bus", nullptr));
    return g_file_test(socket.get(), G_FILE_TEST_EXISTS);
}

// Allocated by notify(), owned by the pending call, deleted in on_notified().
struct PendingNotify {
    std::function<void(Status)> done;
};

void on_notified(GObject* source, GAsyncResult* result, gpointer data) {
    auto* pending = static_cast<PendingNotify*>(data);
    GError* error = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error);
    // The callback is moved out and the record freed first, so nothing is left to clean up after
    // done() runs.
    auto done = std::move(pending->done);
    delete pending;
    if (reply != nullptr) {
        g_variant_unref(reply);
        done(ok_status());
    } else {
        GErrorPtr owned(error);
        done(fail(std::string("notification failed: ") + (error ? error->message : "unknown")));
    }
}

}  // namespace

DesktopNotifier::DesktopNotifier(std::string app_name) : app_name_(std::move(app_name)) {
    if (!session_bus_configured())
        return;
    GError* error = nullptr;
    // On failure bus_ stays null, which notify() treats like a session without a bus.
    bus_ = GObjectPtr<GDBusConnection>::adopt(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    if (error != nullptr)
        g_error_free(error);
}

void DesktopNotifier::notify(const std::string& title, const std::string& body,
                             std::function<void(Status)> done) {
    if (!bus_) {
        // Permission was reported as denied; a page that notifies anyway is not an error.
        done(ok_status());
        return;
    }
    GVariantBuilder actions, hints;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string("verdalune-docs"));
    // Building the tuple consumes both builders, and the call below takes over the floating
    // result, so nothing is released here.
    GVariant* args = g_variant_new("(susssasa{sv}i)", app_name_.c_str(), 0u, "verdalune-docs",
                                   title.c_str(), body.c_str(), &actions, &hints, -1);
    // A reply of another type than "(u)", or none within 5000 milliseconds, reaches on_notified()
    // as an error.
    g_dbus_connection_call(bus_.get(), "org.freedesktop.Notifications",
                           "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                           "Notify", args, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000,
                           nullptr, on_notified, new PendingNotify{std::move(done)});
}

}  // namespace vd
