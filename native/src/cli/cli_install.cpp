/*
 * Installs the command-line package with npm into a folder of its own, one installation at a time.
 * A start request takes the busy slot, then hands the work to an install task, which prepares the
 * folder, runs npm and forwards its output line by line as events. The outcome is the install
 * folder or an error text.
 */
#include "cli/cli_install.hpp"

#include <atomic>
#include <filesystem>

#include "cli/npm.hpp"
#include "common/event_names.hpp"
#include "common/os_error.hpp"
#include "common/utf8.hpp"
#include "node_install/install_task.hpp"
#include "node_install/user_paths.hpp"
#include "platform/process_lines.hpp"

namespace vd {

// With --foreground-scripts npm passes on the output of the packages' install scripts, so it shows
// up among the reported lines.
std::vector<std::string> cli_install_args(const std::string& prefix) {
    return {"install", "--prefix", prefix, kCliPackage, "--foreground-scripts"};
}

Result<std::string> npm_install_task(const std::string& prefix, EventSink& events) {
    ProcessSpec spec = npm_command();
    spec.args = cli_install_args(prefix);
    spec.args.push_back("--no-progress");
    // Not the program's current folder: npm would read a project's own .npmrc from there.
    spec.working_dir = prefix;
    auto run = run_process_lines(spec, [&events](std::string_view line) {
        // Process output can hold any bytes, while an event carries text, hence the conversion.
        events.emit(event_name::kCliInstallLine, lossy_utf8(line));
    });
    if (!run) {
        if (run.error().program_not_found())
            return fail("npm not found. Install Node.js from https://nodejs.org first.");
        return fail("npm spawn failed: " + run.error().text());
    }
    // Success needs both to be zero.
    const auto [code, signal] = run.value();
    if (code != 0 || signal != 0)
        return fail("npm install exited with status " + std::to_string(code));
    return prefix;
}

Result<std::string> run_cli_install(EventSink& events) {
    const auto prefix = cli_prefix();
    if (!prefix)
        return fail("no home directory");
    std::error_code ec;
    // Comes before npm starts because the folder is also its working directory. One that already
    // exists is no error.
    std::filesystem::create_directories(*prefix, ec);
    if (ec)
        return fail("create install dir " + *prefix + ": " + os_error_text(ec.value()));
    // A placeholder that is never returned: the try block replaces it or the catch leaves the
    // function.
    Result<std::string> installed = fail("");
    try {
        installed = npm_install_task(*prefix, events);
    } catch (const std::exception& error) {
        return fail(std::string("install task join: ") + error.what());
    }
    if (!installed)
        return installed;
    events.emit(event_name::kCliInstalled, installed.value());
    return installed;
}

void start_cli_install(EventSink& events, std::shared_ptr<Completion> done) {
    // Static, so all calls share the one flag.
    static std::atomic<bool> busy{false};
    auto slot = InstallSlot::take(busy);
    if (!slot) {
        done->reject(kCliInstallBusyText);
        return;
    }
    // The slot moves into the task along with the completion. The sink is captured as a pointer,
    // so it must outlive the task.
    start_install_task(
        std::move(*slot), std::move(done), [sink = &events] { return run_cli_install(*sink); },
        "install task join");
}

}  // namespace vd
