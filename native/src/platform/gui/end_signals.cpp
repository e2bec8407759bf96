#include "platform/gui/end_signals.hpp"

#include <glib-unix.h>

#include <csignal>

namespace vd {
namespace {

std::function<void(int)>& handler() {
    static std::function<void(int)> asked;
    return asked;
}

gboolean on_signal(gpointer data) {
    if (handler())
        handler()(GPOINTER_TO_INT(data));
    return G_SOURCE_CONTINUE;
}

}  // namespace

void on_end_signals(std::function<void(int signal_number)> asked) {
    const bool first = !handler();
    handler() = std::move(asked);
    if (!first)
        return;
    // GLib's own signal sources: the handler only writes to a pipe, and the loop calls back.
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP})
        g_unix_signal_add(signal_number, on_signal, GINT_TO_POINTER(signal_number));
}

}  // namespace vd
