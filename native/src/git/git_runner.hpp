#pragma once

#include <string>
#include <vector>

#include "common/result.hpp"
#include "git/git_error.hpp"
#include "platform/process.hpp"

namespace vd {

// Why git runs, which decides how much of the repository's own configuration may act.
enum class GitAccess {
    // The user asked for it (commit, pull, push, ...): the repository's hooks, credential helpers
    // and transports are its policy and apply as configured.
    UserAction,
    // A read the UI repeats on its own: no core.fsmonitor command, no signature checks, and no
    // optional locks, so a poll never runs repository code or takes index.lock from the user.
    Poll,
};

struct GitRunOptions {
    GitAccess access = GitAccess::UserAction;
    // Arguments after "--" are file names, never pathspec magic (":/", "*") that could reach
    // beyond the docs.
    bool literal_pathspecs = false;
    // The run talks to a remote (fetch, pull, push): a stalled transfer is given up, ssh never
    // asks and waits for a connection only so long, and the whole run has the network time
    // limit, after which git and its helpers are killed.
    bool network = false;
};

inline constexpr GitRunOptions kPoll{GitAccess::Poll, false};
inline constexpr GitRunOptions kPollPaths{GitAccess::Poll, true};
inline constexpr GitRunOptions kActionPaths{GitAccess::UserAction, true};
inline constexpr GitRunOptions kPollNetwork{GitAccess::Poll, false, true};
inline constexpr GitRunOptions kActionNetwork{GitAccess::UserAction, false, true};

// The ssh command a network run uses when the user has configured none.
inline constexpr const char* kNetworkSshCommand = "ssh -o ConnectTimeout=30 -o BatchMode=yes";

// A finished run with both streams decoded as lossy UTF-8.
struct GitOutput {
    int exit_code = -1;  // -1 when git was ended by a signal
    std::string out;
    std::string err;
    bool timed_out = false;  // stopped at the network time limit
    bool success() const { return !timed_out && exit_code == 0; }
};

// What a run stopped at the network time limit fails with: names the command and the limit.
std::string git_time_limit_text(const std::vector<std::string>& args);

// The only place that decides git's command line and environment: "git -C <root>", the access
// options, then `args`; inherited variables that would redirect git to another repository or
// inject configuration are removed, prompts are off and messages are in the C locale.
ProcessSpec git_process_spec(const std::string& project_root, const std::vector<std::string>& args,
                             const GitRunOptions& options = {});

// Runs git with both streams captured.
Result<GitOutput, SpawnError> run_git_captured(const std::string& project_root,
                                               const std::vector<std::string>& args,
                                               const GitRunOptions& options = {});

// Runs git with its output discarded; answers the exit code (-1 for a signal).
Result<int, SpawnError> run_git_exit_code(const std::string& project_root,
                                          const std::vector<std::string>& args,
                                          const GitRunOptions& options = {});

// Standard output, or "git failed to spawn: {}" / "git {args}: {trimmed stderr}".
Result<std::string> run_git(const std::string& project_root, const std::vector<std::string>& args,
                            const GitRunOptions& options = {});

// Standard output, or "spawn failed: {}" (other) / the classified standard error.
Result<std::string, GitError> run_git_output(const std::string& project_root,
                                             const std::vector<std::string>& args,
                                             const GitRunOptions& options = {});

}  // namespace vd
