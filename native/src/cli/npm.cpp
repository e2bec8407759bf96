/*
 * Picks the npm to run and asks it for its version, turning a failed start, a failed run and a
 * working npm alike into a status object.
 */
#include "cli/npm.hpp"

#include "common/text.hpp"
#include "common/utf8.hpp"
#include "node_install/user_paths.hpp"

namespace vd {

ProcessSpec npm_command() {
    ProcessSpec spec;
    auto npm = npm_cmd_path();
    if (!npm) {
        spec.program = "npm";
        return spec;
    }
    spec.program = *npm;
    if (auto path = runtime_search_path())
        spec.env.push_back(*std::move(path));
    return spec;
}

Json npm_status() {
    ProcessSpec spec = npm_command();
    spec.args = {"--version"};
    auto run = run_process(spec);
    if (!run) {
        // Only a missing program counts as not installed; other start failures keep their own
        // text.
        if (run.error().program_not_found())
            return Json{{"status", "not_installed"}};
        return Json{{"status", "error"}, {"message", "npm spawn failed: " + run.error().text()}};
    }
    // npm did start here, so its standard error explains the failure.
    if (!run->success()) {
        return Json{{"status", "error"},
                    {"message", std::string(trim_whitespace(lossy_utf8(run->err)))}};
    }
    return Json{{"status", "available"},
                {"version", std::string(trim_whitespace(lossy_utf8(run->out)))}};
}

}  // namespace vd
