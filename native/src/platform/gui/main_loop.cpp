#include "platform/gui/main_loop.hpp"

#include <glib.h>

#include <memory>

namespace vd {
namespace {

gboolean run_once(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void destroy_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

}  // namespace

void run_on_main(std::function<void()> work) {
    // Idle sources of one priority run in the order they were added, so work queued from one
    // thread keeps its order.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_once, new std::function<void()>(std::move(work)),
                    destroy_work);
}

void run_on_main_after(unsigned milliseconds, std::function<void()> work) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, milliseconds, run_once,
                       new std::function<void()>(std::move(work)), destroy_work);
}

bool on_main_thread() {
    return g_main_context_is_owner(g_main_context_default());
}

}  // namespace vd
