/*
 * Installs the Node.js runtime below the folder node_root gives: download, compare the SHA-256,
 * unpack, then try npm. run_node_install takes these steps in order on the calling thread and
 * stops at the first error, while start_node_install wraps it in a background task with a single
 * slot. Progress goes out through the event sink, the final result through the Completion. The
 * task and cancel_node_install meet in running_install, which holds the cancel flag of the current
 * run.
 */
#include "node_install/node_install.hpp"

#include <unistd.h>

#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>

#include "common/event_names.hpp"
#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/settings.hpp"
#include "node_install/archive_extract.hpp"
#include "node_install/install_task.hpp"
#include "node_install/user_paths.hpp"
#include "platform/process.hpp"

namespace vd {
namespace {

constexpr const char* kExtractingLine = "Extracting archive\u2026";
constexpr const char* kNpmCheckFailed =
    "Node downloaded and extracted, but couldn't run `npm --version`. Try the manual install.";

// Folds only A to F, the capitals a hex digest can hold: "AB12" becomes "ab12".
std::string lower_case(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

Status extract_node_task(const std::string& archive, const std::string& root, EventSink& events) {
    events.emit(event_name::kNodeInstallLine, kExtractingLine);
    Status result = ok_status();
    // An exception becomes an error here so that the unlink below is still reached: the archive
    // goes whether or not it could be unpacked.
    try {
        result = extract_archive(archive, root);
    } catch (const std::exception& error) {
        result = fail(std::string("extract join: ") + error.what());
    }
    ::unlink(archive.c_str());
    return result;
}

// The cancel flag of the installation that runs, if one does.
struct RunningInstall {
    // Guards the pointer, not the flag's value, which is atomic and is read by the download
    // without this lock.
    std::mutex mutex;
    std::shared_ptr<std::atomic<bool>> cancel;
};

RunningInstall& running_install() {
    static RunningInstall running;
    return running;
}

bool unpacked_npm_runs(const std::string& root) {
    auto npm = npm_cmd_path();
    if (!npm)
        return false;
    ProcessSpec spec;
    spec.program = *npm;
    spec.args = {"--version"};
    spec.working_dir = root;
    // bin/npm is a "#!/usr/bin/env node" script: it needs the new runtime first on PATH.
    if (auto path = runtime_search_path())
        spec.env.push_back(*std::move(path));
    auto run = run_process(spec);
    return run && run->success();
}

}  // namespace

NodeInstallOptions node_install_options_from_settings() {
    NodeInstallOptions options;
    options.dist_base_url = settings().node_dist_base_url;
    options.archive_sha256 = settings().node_archive_sha256;
    options.limits = download_limits_from_settings();
    return options;
}

std::string node_archive_name() {
    return node_folder_name() + "." + std::string(kNodeArchiveExtension);
}

Result<std::string> run_node_install(const NodeInstallOptions& options, EventSink& events) {
    const auto root = node_root();
    if (!root)
        return fail("no home directory");
    std::error_code ec;
    std::filesystem::create_directories(*root, ec);
    if (ec)
        return fail("create " + *root + ": " + os_error_text(ec.value()));

    std::string base = options.dist_base_url;
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    const std::string url = base + "/dist/" + std::string(kNodeVersion) + "/" + node_archive_name();
    const std::string archive = join_path(*root, node_archive_name());

    auto digest = download_to_file(url, archive, options.limits, [&](const DownloadProgress& p) {
        events.emit(event_name::kNodeInstallProgress,
                    Json{{"downloaded", p.downloaded}, {"total", p.total}});
    });
    if (!digest)
        return digest.error();
    // Nothing downloaded is unpacked, let alone run, unless it is the archive we pinned.
    const std::string expected = lower_case(options.archive_sha256);
    // Compared as text, which works because download_to_file answers lower-case hex and the
    // expected value has just been folded to match.
    if (digest.value() != expected) {
        ::unlink(archive.c_str());
        return fail("checksum mismatch for " + url + ": expected SHA-256 " + expected + ", got " +
                    digest.value() + "; the download was deleted");
    }

    if (auto extracted = extract_node_task(archive, *root, events); !extracted)
        return extracted.error();
    if (!unpacked_npm_runs(*root))
        return fail(kNpmCheckFailed);
    // Sent only after npm has run, so an installation that fails the check is not announced.
    events.emit(event_name::kNodeInstalled, *root);
    return *root;
}

void start_node_install(EventSink& events, std::shared_ptr<Completion> done) {
    static std::atomic<bool> busy{false};
    // The slot comes first: a refused second start must not replace the cancel flag of the run in
    // progress.
    auto slot = InstallSlot::take(busy);
    if (!slot) {
        done->reject(kNodeInstallBusyText);
        return;
    }
    // A new flag for each run, so a cancel meant for an earlier one cannot stop this download.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard lock(running_install().mutex);
        running_install().cancel = cancel;
    }
    NodeInstallOptions options = node_install_options_from_settings();
    options.limits.cancel = cancel;
    start_install_task(
        std::move(*slot), std::move(done),
        [sink = &events, options = std::move(options)] {
            // The destructor runs when the body ends, by return or exception, and before
            // start_install_task releases the slot, so it cannot wipe the flag of the next run.
            struct ClearCancel {
                ~ClearCancel() {
                    std::lock_guard lock(running_install().mutex);
                    running_install().cancel.reset();
                }
            } clear;
            return run_node_install(options, *sink);
        },
        "node install task");
}

void cancel_node_install() {
    // Only a request: the download sees the flag at its next tick and stops itself. With no
    // installation running the pointer is null and nothing happens.
    std::lock_guard lock(running_install().mutex);
    if (running_install().cancel)
        running_install().cancel->store(true);
}

}  // namespace vd
