#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/process.hpp"

namespace vd::test {

// Runs git in `dir` where the run is expected to fail (a conflicting merge): the exit code.
inline int try_git(const std::string& dir, const std::vector<std::string>& args) {
    ProcessSpec spec{"git", {"-C", dir}, "", {{"LC_ALL", "C"}}};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    auto run = run_process(spec);
    return run ? run->exit_code : -1;
}

// Waits for `done` with a bound (a minute); false when it never came.
template <class Done>
bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace vd::test
