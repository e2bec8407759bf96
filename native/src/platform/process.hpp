#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"
#include "common/unique_fd.hpp"

namespace vd {

// One change to the child's environment: set `name` to `value`, or remove it when none.
struct EnvChange {
    std::string name;
    std::optional<std::string> value;
};

// Asks the runs that hold it to stop, from any thread: each ends its child's whole process group,
// with SIGTERM first (git then removes its lock files) and SIGKILL after a short grace. Once
// requested it stays requested, and a run that starts afterwards starts no child.
class ProcessCancel {
  public:
    ProcessCancel();
    ProcessCancel(const ProcessCancel&) = delete;
    ProcessCancel& operator=(const ProcessCancel&) = delete;

    void request();
    bool requested() const { return requested_.load(); }
    // Readable once requested; what run_process waits on beside the child's pipes.
    int fd() const { return fd_.get(); }

  private:
    UniqueFd fd_;
    std::atomic<bool> requested_{false};
};

// A child process to start: never through a shell; the program is a path, or a bare name looked
// up in the child's own PATH (after `env` is applied; empty PATH entries are skipped).
struct ProcessSpec {
    std::string program;
    std::vector<std::string> args;
    std::string working_dir;  // empty: the program's current folder
    std::vector<EnvChange> env;
    // run_process ends the child's whole process group when it runs longer than this.
    std::optional<std::chrono::milliseconds> time_limit = std::nullopt;
    // run_process ends the child's process group when this is requested.
    std::shared_ptr<ProcessCancel> cancel = nullptr;
};

struct SpawnError {
    int code = 0;
    std::string text() const;
    bool program_not_found() const;
};

struct ProcessOutput {
    int exit_code = -1;  // -1 when ended by a signal
    int signal = 0;
    std::string out;
    std::string err;
    bool timed_out = false;  // ended by run_process at the ProcessSpec's time limit
    bool cancelled = false;  // ended (or never started) because the ProcessSpec's cancel was asked
    bool success() const { return !timed_out && !cancelled && signal == 0 && exit_code == 0; }
};

// Runs the child with standard input from /dev/null and both output streams captured
// concurrently (a child filling one pipe never blocks on the other), and waits for it. A child
// still running at its ProcessSpec's time limit is killed with everything it started (its process
// group: each child leads a session of its own) and answers `timed_out`; one whose cancel is
// requested is ended the same way and answers `cancelled`.
Result<ProcessOutput, SpawnError> run_process(const ProcessSpec& spec);

enum class ChildStream { Pipe, Null };

// A started child. Its pipes are read by the owner; the destructor waits for the child so that
// none is left as a zombie.
class ChildProcess {
  public:
    ChildProcess(pid_t pid, UniqueFd out, UniqueFd err)
        : pid_(pid), out_(std::move(out)), err_(std::move(err)) {}
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ~ChildProcess();

    pid_t pid() const { return pid_; }
    UniqueFd& out() { return out_; }
    UniqueFd& err() { return err_; }
    // Waits for the end; answers (exit code, signal).
    std::pair<int, int> wait();

  private:
    pid_t pid_ = -1;
    UniqueFd out_;
    UniqueFd err_;
};

Result<ChildProcess, SpawnError> spawn_process(const ProcessSpec& spec, ChildStream out,
                                               ChildStream err);

// Starts a child that outlives the call (a sign-in that opens a browser); a background reaper
// waits for it, so it never stays a zombie.
Result<Unit, SpawnError> spawn_detached(const ProcessSpec& spec);

// "10 minutes", "1 minute", "90 seconds": a limit as error texts name it.
std::string time_limit_text(std::chrono::milliseconds limit);

// The environment a child of `spec` gets, as NAME=value texts.
std::vector<std::string> child_environment(const std::vector<EnvChange>& changes);

// Looks `program` up as spawn_process does; none when it cannot be found.
std::optional<std::string> resolve_program(const std::string& program,
                                           const std::vector<std::string>& environment);

}  // namespace vd
