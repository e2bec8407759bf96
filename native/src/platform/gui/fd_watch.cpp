/*
 * Ties a callback to a file descriptor through a GLib main-loop source that the destructor
 * removes.
 */
#include "platform/gui/fd_watch.hpp"

#include <glib-unix.h>

#include <utility>

namespace vd {

FdWatch::FdWatch(int fd, std::function<void()> on_readable) : on_readable_(std::move(on_readable)) {
    source_ = g_unix_fd_add(
        fd, G_IO_IN,
        [](gint fd_, GIOCondition condition, gpointer self) -> gboolean {
            return dispatch(fd_, condition, self);
        },
        this);
}

FdWatch::~FdWatch() {
    if (source_ != 0)
        g_source_remove(source_);
}

int FdWatch::dispatch(int, unsigned condition, void* data) {
    auto* self = static_cast<FdWatch*>(data);
    if ((condition & (G_IO_ERR | G_IO_NVAL)) != 0) {
        // Returning G_SOURCE_REMOVE makes GLib drop the source, so the id is cleared to keep the
        // destructor from removing it again.
        self->source_ = 0;
        return G_SOURCE_REMOVE;
    }
    self->on_readable_();
    return G_SOURCE_CONTINUE;
}

}  // namespace vd
