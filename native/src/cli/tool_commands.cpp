/*
 * Runs the installed command-line tool once per request and turns the outcome into JSON or an
 * error text. Each request builds its process description in one place, which sets the program,
 * the search path and the time limit. Outcomes are then sorted in order: the tool could not be
 * started, it ran out of time, it exited with a failure, or it succeeded and its output goes to
 * the parsers. Nothing is remembered between calls, so account state is asked of the tool each
 * time.
 */
#include "cli/tool_commands.hpp"

#include <vector>

#include "cli/tool_output.hpp"
#include "common/paths.hpp"
#include "common/settings.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "node_install/user_paths.hpp"
#include "platform/process.hpp"

namespace vd {
namespace {

// An empty working_dir is what every command but the clone passes.
ProcessSpec tool_command(std::vector<std::string> args, std::string working_dir = {}) {
    ProcessSpec spec;
    spec.program = cli_bin_path();
    spec.args = std::move(args);
    spec.working_dir = std::move(working_dir);
    if (auto path = runtime_search_path())
        spec.env.push_back(*std::move(path));
    // The tool talks to the cloud: a silent server must not keep the command waiting for ever.
    spec.time_limit = std::chrono::seconds(settings().network_time_limit_seconds);
    return spec;
}

std::string time_limit_failure(const char* what) {
    return std::string(what) + " did not finish within the network time limit of " +
           time_limit_text(std::chrono::seconds(settings().network_time_limit_seconds)) +
           " and was stopped";
}

// Output is raw bytes until lossy_utf8 has run; the text goes into JSON and error messages, which
// need valid UTF-8.
std::string trimmed(const std::string& bytes) {
    return std::string(trim_whitespace(lossy_utf8(bytes)));
}

// The trimmed standard error of a failed run, or `fallback` when it printed nothing.
std::string failure_text(const ProcessOutput& run, const char* fallback) {
    // Checked before standard error, since what a stopped run had printed so far need not say that
    // time ran out.
    if (run.timed_out)
        return time_limit_failure(fallback);
    std::string text = trimmed(run.err);
    return text.empty() ? std::string(fallback) : text;
}

// The folder name a clone of `repo_id` lands in; none when the id cannot name a folder safely.
std::optional<std::string> clone_folder_name(const std::string& repo_id) {
    // The tool would read a leading "-" as one of its options, and a NUL would cut the argument.
    if (repo_id.empty() || repo_id.front() == '-' || repo_id.find('\0') != std::string::npos)
        return std::nullopt;
    // The part after the last slash names the folder: "acme/site" gives "site", and "site" alone
    // gives "site". "acme/" leaves an empty name and is refused below.
    const size_t slash = repo_id.rfind('/');
    std::string name = slash == std::string::npos ? repo_id : repo_id.substr(slash + 1);
    // "." and ".." would name the parent folder or the one above it, which exist anyway, so the
    // check after the clone would pass without any clone being there.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("\\:") != std::string::npos) {
        return std::nullopt;
    }
    return name;
}

}  // namespace

Json cli_version() {
    auto run = run_process(tool_command({"--version"}));
    // A missing tool, a failed run and output without a version all give the same null.
    if (!run || !run->success())
        return nullptr;
    auto version = parse_cli_version(lossy_utf8(run->out));
    return version ? Json(*version) : Json(nullptr);
}

Json cli_whoami() {
    auto run = run_process(tool_command({"whoami"}));
    if (!run) {
        if (run.error().program_not_found())
            return Json{{"status", "not_installed"}};
        return Json{{"status", "error"}, {"message", "spawn failed: " + run.error().text()}};
    }
    // Tested before the output is read: the parser takes an unsuccessful exit for logged_out,
    // which a timeout does not show.
    if (run->timed_out)
        return Json{{"status", "error"}, {"message", time_limit_failure("whoami")}};
    return account_status_from_whoami(lossy_utf8(run->out), lossy_utf8(run->err), run->success());
}

// Does not wait for the sign-in to end. The null answer means only that the tool was started, so
// the account has to be read again later with cli_whoami.
Result<Json> cli_login() {
    auto started = spawn_detached(tool_command({"login"}));
    if (!started) {
        if (started.error().program_not_found()) {
            return fail("Verdalune CLI not installed \u2014 install from " +
                        settings().website_url);
        }
        return fail("Failed to start sign-in: " + started.error().text());
    }
    return Json(nullptr);
}

Result<Json> cli_logout() {
    auto run = run_process(tool_command({"logout"}));
    if (!run)
        return fail("logout failed: " + run.error().text());
    if (run->timed_out)
        return fail(time_limit_failure("logout"));
    if (!run->success())
        return fail(trimmed(run->err));
    // Asks the tool again instead of assuming the result, so the caller gets the state that holds
    // after the logout. A failure of this second run arrives as a status object, not as an error.
    return cli_whoami();
}

Result<Json> cli_repo_list() {
    auto run = run_process(tool_command({"repo", "list", "--json", "--limit", "200"}));
    if (!run) {
        if (run.error().program_not_found())
            return fail("Verdalune CLI not installed");
        return fail("repo list failed: " + run.error().text());
    }
    if (!run->success())
        return fail(failure_text(*run, "repo list failed"));
    return parse_repo_list(lossy_utf8(run->out));
}

Result<Json> cli_repo_clone(const std::string& repo_id, const std::string& parent_dir) {
    // A path with a NUL in it cannot exist; checking it would test a shorter path instead.
    if (parent_dir.find('\0') != std::string::npos || !is_directory(parent_dir))
        return fail("Target folder doesn't exist: " + parent_dir);
    const auto name = clone_folder_name(repo_id);
    if (!name)
        return fail("malformed repo id: " + repo_id);
    // The id is passed without a target folder, so the working folder decides where the clone
    // lands.
    auto run = run_process(tool_command({"repo", "clone", repo_id}, parent_dir));
    if (!run) {
        if (run.error().program_not_found())
            return fail("Verdalune CLI not installed");
        return fail("clone failed: " + run.error().text());
    }
    if (!run->success())
        return fail(failure_text(*run, "clone failed"));
    // The path is worked out from the id rather than read from the tool's output, so it is
    // confirmed on disk before it is answered.
    const std::string cloned = join_path(parent_dir, *name);
    if (!is_directory(cloned))
        return fail("Clone succeeded but " + cloned + " not found \u2014 check CLI output");
    return Json(cloned);
}

}  // namespace vd
