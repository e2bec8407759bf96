#pragma once

#include <cstdint>
#include <initializer_list>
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
    // limit, after which git and its helpers are killed. Inside a GitActionScope the user's
    // Cancel ends it too.
    bool network = false;
};

inline constexpr GitRunOptions kPoll{GitAccess::Poll, false};
inline constexpr GitRunOptions kPollPaths{GitAccess::Poll, true};
inline constexpr GitRunOptions kPollNetwork{GitAccess::Poll, false, true};
inline constexpr GitRunOptions kActionNetwork{GitAccess::UserAction, false, true};

// The ssh command a network run uses when the user has configured none.
inline constexpr const char* kNetworkSshCommand = "ssh -o ConnectTimeout=30 -o BatchMode=yes";

// The exit codes with which a call takes git's run as its answer. Each call site names its own,
// since git answers with more than 0 at some ("diff --quiet" says 1 for "differs") and fails with
// 1 at others; any code not named, a signal or the time limit fails the call with git's own text.
class GitAccepts {
  public:
    consteval explicit GitAccepts(std::initializer_list<int> codes) {
        for (int code : codes) {
            if (code < 0 || code > 31)
                throw "an exit code lies in 0..31";  // consteval: a compile error
            mask_ |= 1u << code;
        }
    }
    constexpr bool operator()(int exit_code) const {
        return exit_code >= 0 && exit_code <= 31 && ((mask_ >> exit_code) & 1u) != 0;
    }

  private:
    std::uint32_t mask_ = 0;
};

// `accepts(0, 1)` at a call site.
template <class... Codes>
consteval GitAccepts accepts(Codes... codes) {
    return GitAccepts({codes...});
}

// An accepted run with both streams decoded as lossy UTF-8.
struct GitOutput {
    int exit_code = 0;
    std::string out;
    std::string err;
};

// Why a run gave its call no answer.
struct GitRunFailure {
    enum class Cause {
        Spawn,      // git could not be started; `text` is the spawn error
        TimeLimit,  // stopped at the network time limit; `text` names the command and the limit
        Cancelled,  // stopped by the user's Cancel (GitActionScope); `text` names the command
        Exit,       // an exit code the call does not accept, or a signal; `text` is git's
                    // trimmed standard error ("exit code N" / "ended by a signal" when it said
                    // nothing)
    };
    Cause cause = Cause::Exit;
    std::string text;
};

// What a run stopped at the network time limit fails with: names the command and the limit.
std::string git_time_limit_text(const std::vector<std::string>& args);
// What a cancelled run fails with.
std::string git_cancelled_text(const std::vector<std::string>& args);

// The only place that decides git's command line and environment: "git -C <root>", the access
// options, then `args`; inherited variables that would redirect git to another repository or
// inject configuration are removed, prompts are off and messages are in the C locale.
ProcessSpec git_process_spec(const std::string& project_root, const std::vector<std::string>& args,
                             const GitRunOptions& options = {});

// Runs git with both streams captured; answers the run when its exit code is one of `accepted`.
Result<GitOutput, GitRunFailure> run_git_captured(const std::string& project_root,
                                                  const std::vector<std::string>& args,
                                                  GitAccepts accepted,
                                                  const GitRunOptions& options = {});

// The same, failing with "git failed to spawn: {}", the time-limit text or "git {args}: {text}".
Result<GitOutput> run_git(const std::string& project_root, const std::vector<std::string>& args,
                          GitAccepts accepted, const GitRunOptions& options = {});

// The same, failing with a GitError: "spawn failed: {}" (other), the time limit (network), a
// cancel (cancelled) or git's standard error as the classifier reads it.
Result<GitOutput, GitError> run_git_classified(const std::string& project_root,
                                               const std::vector<std::string>& args,
                                               GitAccepts accepted,
                                               const GitRunOptions& options = {});

// A failure of a run that asked for a GitError, as run_git_classified words it.
GitError classified(const std::vector<std::string>& args, const GitRunFailure& failure);

}  // namespace vd
