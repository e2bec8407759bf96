#pragma once

namespace vd {

// Tunes how the web processes draw, through the environment they inherit. Called first thing in
// main, while the program has no other thread that could read the environment.
void prepare_web_process_environment();

}  // namespace vd
