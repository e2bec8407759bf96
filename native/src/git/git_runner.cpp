/*
 * Turns a list of git arguments into an accepted run or a worded failure. git_process_spec
 * assembles command line and environment, run_spec starts the process and sorts its outcome into a
 * cause, and run_git_captured joins the two, asking the configuration about ssh first when the run
 * uses the network. run_git and run_git_classified add only the wording of a failure, as plain
 * text or as a GitError. No results are kept between runs.
 */
#include "git/git_runner.hpp"

#include <cstdlib>

#include "common/settings.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "git/git_actions.hpp"
#include "git/git_classify.hpp"

namespace vd {
namespace {

// Set by a parent git (a hook, an alias) or by the user's shell; any of them would make our
// "-C <root>" act on another repository, index or object store, or inject configuration.
constexpr const char* kInheritedGitVariables[] = {
    "GIT_DIR",
    "GIT_WORK_TREE",
    "GIT_INDEX_FILE",
    "GIT_COMMON_DIR",
    "GIT_OBJECT_DIRECTORY",
    "GIT_ALTERNATE_OBJECT_DIRECTORIES",
    "GIT_NAMESPACE",
    "GIT_PREFIX",
    "GIT_SHALLOW_FILE",
    "GIT_GRAFT_FILE",
    "GIT_QUARANTINE_PATH",
    "GIT_CONFIG",
    "GIT_CONFIG_PARAMETERS",
    "GIT_CONFIG_COUNT",
    "GIT_GLOB_PATHSPECS",
    "GIT_NOGLOB_PATHSPECS",
    "GIT_ICASE_PATHSPECS",
    "GIT_LITERAL_PATHSPECS",
};

// For messages only: nothing is quoted, so an argument holding spaces can't be told from two. The
// process itself gets the arguments as a list.
std::string joined(const std::vector<std::string>& args) {
    std::string line;
    for (const std::string& arg : args) {
        if (!line.empty())
            line += ' ';
        line += arg;
    }
    return line;
}

}  // namespace

ProcessSpec git_process_spec(const std::string& project_root, const std::vector<std::string>& args,
                             const GitRunOptions& options) {
    ProcessSpec spec;
    spec.program = "git";
    spec.args = {"-C", project_root};
    if (options.access == GitAccess::Poll) {
        spec.args.insert(spec.args.end(), {"-c", "core.fsmonitor=false", "-c",
                                           "log.showSignature=false", "--no-optional-locks"});
    }
    if (options.network) {
        // Below 1 KB/s for a minute counts as a stall (git's own default waits for ever).
        spec.args.insert(spec.args.end(),
                         {"-c", "http.lowSpeedLimit=1000", "-c", "http.lowSpeedTime=60"});
    }
    // The caller's arguments come last because "-C", "-c" and "--no-optional-locks" are options of
    // git itself, which it takes only before the subcommand. A polled status becomes: git -C
    // <root> -c core.fsmonitor=false -c log.showSignature=false --no-optional-locks status.
    spec.args.insert(spec.args.end(), args.begin(), args.end());

    // An entry without a value removes the variable. GIT_LITERAL_PATHSPECS is in this list too, so
    // the entry below that sets it to 1 has to come after this loop.
    for (const char* name : kInheritedGitVariables)
        spec.env.push_back({name, std::nullopt});
    if (options.literal_pathspecs)
        spec.env.push_back({"GIT_LITERAL_PATHSPECS", "1"});
    // git never waits for a terminal; the classifier's phrases and git's report lines are English.
    spec.env.push_back({"GIT_TERMINAL_PROMPT", "0"});
    // An inherited "yes" would open an editor on the merge message of a diverged pull.
    spec.env.push_back({"GIT_MERGE_AUTOEDIT", "no"});
    spec.env.push_back({"LC_ALL", "C"});
    if (options.network) {
        // A command of the user's own (the environment's) wins; a configured core.sshCommand is
        // looked for by the runner, which drops this default then.
        if (std::getenv("GIT_SSH_COMMAND") == nullptr && std::getenv("GIT_SSH") == nullptr)
            spec.env.push_back({"GIT_SSH_COMMAND", kNetworkSshCommand});
        // Only network runs get a time limit and a cancel here; a local command such as commit is
        // left to finish.
        spec.time_limit = std::chrono::seconds(settings().network_time_limit_seconds);
        spec.cancel = current_git_cancel();
    }
    return spec;
}

std::string git_time_limit_text(const std::vector<std::string>& args) {
    return "git " + joined(args) + " did not finish within the network time limit of " +
           time_limit_text(std::chrono::seconds(settings().network_time_limit_seconds)) +
           " and was stopped";
}

std::string git_cancelled_text(const std::vector<std::string>& args) {
    return "git " + joined(args) + " was stopped";
}

namespace {

// The order of the checks matters: a run that was stopped may also carry a signal or an odd exit
// code, so cancel and time limit are looked at before the exit code, and cancel wins when both are
// set.
Result<GitOutput, GitRunFailure> run_spec(const ProcessSpec& spec,
                                          const std::vector<std::string>& args,
                                          GitAccepts accepted) {
    using Cause = GitRunFailure::Cause;
    auto finished = run_process(spec);
    if (!finished)
        return GitRunFailure{Cause::Spawn, finished.error().text()};
    if (finished->cancelled)
        return GitRunFailure{Cause::Cancelled, git_cancelled_text(args)};
    if (finished->timed_out)
        return GitRunFailure{Cause::TimeLimit, git_time_limit_text(args)};
    std::string err = lossy_utf8(finished->err);
    // A signal refuses the run whatever the exit code holds. With accepts(0), a "diff --quiet"
    // that exits with 1 and prints nothing fails with "exit code 1"; with accepts(0, 1) the same
    // run is an answer.
    if (finished->signal || !accepted(finished->exit_code)) {
        // Trims a copy; an accepted run hands back its error stream untrimmed.
        std::string said(trim_whitespace(err));
        if (said.empty()) {
            said = finished->signal ? "ended by a signal"
                                    : "exit code " + std::to_string(finished->exit_code);
        }
        return GitRunFailure{Cause::Exit, std::move(said)};
    }
    return GitOutput{finished->exit_code, lossy_utf8(finished->out), std::move(err)};
}

// Whether the user's repository names an ssh command of its own; a configuration git cannot
// read fails the run that asked, as git itself would.
Result<bool, GitRunFailure> ssh_command_configured(const std::string& project_root) {
    // Runs with the poll options and without the network flag, so this lookup never leads to
    // another lookup of itself.
    const std::vector<std::string> args = {"config", "--get", "core.sshCommand"};
    // 0: set, 1: not set.
    auto run = run_spec(git_process_spec(project_root, args, kPoll), args, accepts(0, 1));
    if (!run)
        return std::move(run).error();
    // A key that is set but blank counts as not configured, and the default ssh command stays.
    return run->exit_code == 0 && !trim_whitespace(run->out).empty();
}

}  // namespace

Result<GitOutput, GitRunFailure> run_git_captured(const std::string& project_root,
                                                  const std::vector<std::string>& args,
                                                  GitAccepts accepted,
                                                  const GitRunOptions& options) {
    ProcessSpec spec = git_process_spec(project_root, args, options);
    // This costs a second, local git run before each network one. When the lookup fails, the
    // network command is not started and the caller gets the lookup's failure as its own.
    if (options.network) {
        auto configured = ssh_command_configured(project_root);
        if (!configured)
            return std::move(configured).error();
        if (*configured) {
            // git prefers GIT_SSH_COMMAND to core.sshCommand, so leaving our default in would
            // override the user's configuration. When the user's environment names the command,
            // the spec has no such entry and nothing is erased.
            std::erase_if(spec.env,
                          [](const EnvChange& change) { return change.name == "GIT_SSH_COMMAND"; });
        }
    }
    return run_spec(spec, args, accepted);
}

Result<GitOutput> run_git(const std::string& project_root, const std::vector<std::string>& args,
                          GitAccepts accepted, const GitRunOptions& options) {
    auto run = run_git_captured(project_root, args, accepted, options);
    if (run)
        return std::move(run).value();
    switch (run.error().cause) {
        case GitRunFailure::Cause::Spawn:
            return fail("git failed to spawn: " + run.error().text);
        case GitRunFailure::Cause::TimeLimit:
        case GitRunFailure::Cause::Cancelled:
            // These texts already name the command, so they go out without the "git ..." prefix
            // that the exit case gets below.
            return fail(std::move(run.error().text));
        case GitRunFailure::Cause::Exit:
            break;
    }
    // For example "git rev-parse --show-prefix: exit code 128" when git said nothing on standard
    // error.
    return fail("git " + joined(args) + ": " + run.error().text);
}

// Only the exit case reaches the classifier, since only there is the text git's own; the other
// causes carry wording from this program or the spawn error. A time limit maps to a network error
// because git_process_spec sets a limit on network runs alone.
GitError classified(const std::vector<std::string>& args, const GitRunFailure& failure) {
    switch (failure.cause) {
        case GitRunFailure::Cause::Spawn:
            return GitError::other("spawn failed: " + failure.text);
        case GitRunFailure::Cause::TimeLimit:
            return GitError::network(failure.text);
        case GitRunFailure::Cause::Cancelled:
            return GitError::cancelled(failure.text);
        case GitRunFailure::Cause::Exit:
            break;
    }
    return classify_git_stderr(args, failure.text);
}

Result<GitOutput, GitError> run_git_classified(const std::string& project_root,
                                               const std::vector<std::string>& args,
                                               GitAccepts accepted, const GitRunOptions& options) {
    auto run = run_git_captured(project_root, args, accepted, options);
    // The arguments go along with the failure so that the classifier knows which command the error
    // text belongs to.
    if (!run)
        return classified(args, run.error());
    return std::move(run).value();
}

}  // namespace vd
