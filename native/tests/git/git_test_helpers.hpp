#pragma once

#include <string>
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

}  // namespace vd::test
