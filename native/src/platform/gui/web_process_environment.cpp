#include "platform/gui/web_process_environment.hpp"

#include <cstdlib>

namespace vd {

void prepare_web_process_environment() {
    // The engine paints tiles on a pool of threads, each with its own GL and drawing context
    // (several megabytes each with Mesa). A page that fills the window, as every one of ours does,
    // engages the whole pool, so each window paid for several contexts. Without the pool the tiles
    // are painted with one context per window; hardware acceleration, compositing and GPU painting
    // stay on. A value the user set is kept.
    setenv("WEBKIT_SKIA_GPU_PAINTING_THREADS", "0", 0);
}

}  // namespace vd
