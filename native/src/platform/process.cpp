/*
 * Starts child processes without a shell and, in run_process, collects their output until it ends,
 * a time limit passes or a cancel arrives. spawn_process builds the environment, resolves the
 * program against the PATH in it, makes the pipes and returns a ChildProcess that owns the pid and
 * the read ends. run_process polls those ends beside the cancel descriptor, signals the child's
 * process group when it has to stop, then closes the pipes and reaps the child. spawn_detached
 * leaves the reaping to a background thread.
 */
#include "platform/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <thread>

#include "common/os_error.hpp"

extern char** environ;

namespace vd {

std::string SpawnError::text() const {
    return os_error_text(code);
}
bool SpawnError::program_not_found() const {
    return code == ENOENT;
}

// The counter starts at zero, so the descriptor is not readable until request() writes to it.
ProcessCancel::ProcessCancel() : fd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void ProcessCancel::request() {
    // The exchange lets the first call alone write. Nothing here reads the counter back, so the
    // descriptor stays readable and wakes all runs that share it.
    if (requested_.exchange(true))
        return;
    const std::uint64_t one = 1;
    // Without the descriptor (eventfd failed) a run still sees the flag at its next wake-up.
    if (fd_)
        (void)::write(fd_.get(), &one, sizeof one);
}

std::vector<std::string> child_environment(const std::vector<EnvChange>& changes) {
    std::vector<std::string> result;
    for (char** entry = environ; entry && *entry; ++entry)
        result.emplace_back(*entry);
    for (const EnvChange& change : changes) {
        // The "=" belongs to the prefix, so a change to PATH leaves PATH_EXTRA alone. Old entries
        // go before the new one is added, so the last change to a name wins.
        const std::string prefix = change.name + "=";
        std::erase_if(result, [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
        if (change.value)
            result.push_back(prefix + *change.value);
    }
    return result;
}

std::optional<std::string> resolve_program(const std::string& program,
                                           const std::vector<std::string>& environment) {
    if (program.empty())
        return std::nullopt;
    // A path is returned unchecked, and a missing file shows up as the error of posix_spawn. A
    // relative one is resolved after the chdir action, so from working_dir when that is set.
    if (program.find('/') != std::string::npos)
        return program;
    std::string path_value;
    for (const std::string& entry : environment) {
        if (entry.rfind("PATH=", 0) == 0)
            path_value = entry.substr(5);
    }
    size_t start = 0;
    // The "<=" gives the last entry its turn. For "/a:/b", five characters, the rounds take "/a"
    // with start 0 and "/b" with start 3; start then becomes 6 and the loop ends.
    while (start <= path_value.size()) {
        size_t end = path_value.find(':', start);
        if (end == std::string::npos)
            end = path_value.size();
        const std::string folder = path_value.substr(start, end - start);
        start = end + 1;
        // An empty entry means the current folder; a program is never taken from there.
        if (folder.empty())
            continue;
        const std::string candidate = folder + "/" + program;
        struct stat st {};
        // access alone would accept a folder, whose execute bit means it may be entered, hence the
        // test for a regular file.
        if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

namespace {

struct SpawnActions {
    posix_spawn_file_actions_t actions{};
    SpawnActions() { posix_spawn_file_actions_init(&actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions); }
};

// Both ends are close-on-exec. The dup2 actions in spawn_process give the child copies without
// that flag, as its streams 1 and 2.
bool make_pipe(UniqueFd& read_end, UniqueFd& write_end) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    read_end.reset(fds[0]);
    write_end.reset(fds[1]);
    return true;
}

}  // namespace

// The source's pid becomes -1, so its destructor does not wait for a child that now belongs to
// this object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      out_(std::move(other.out_)),
      err_(std::move(other.err_)) {}

ChildProcess::~ChildProcess() {
    // The read ends close before the wait: a child blocked on a full pipe then gets an error or
    // SIGPIPE, where it would otherwise hang and the wait with it.
    out_.reset();
    err_.reset();
    if (pid_ > 0)
        wait();
}

std::pair<int, int> ChildProcess::wait() {
    if (pid_ <= 0)
        return {-1, 0};
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // Once reaped, the pid may be given to another process, so it is forgotten; a second wait
    // answers {-1, 0}.
    pid_ = -1;
    if (WIFEXITED(status))
        return {WEXITSTATUS(status), 0};
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {-1, 0};
}

Result<ChildProcess, SpawnError> spawn_process(const ProcessSpec& spec, ChildStream out,
                                               ChildStream err) {
    const std::vector<std::string> environment = child_environment(spec.env);
    const auto program = resolve_program(spec.program, environment);
    if (!program)
        return SpawnError{ENOENT};

    // The arrays hold pointers into `spec` and `environment`, which must stay unchanged until
    // posix_spawn returns. The child sees the program's name as given, not the resolved path, as
    // its first argument.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(spec.program.c_str()));
    for (const std::string& arg : spec.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    UniqueFd out_read, out_write, err_read, err_write;
    if (out == ChildStream::Pipe && !make_pipe(out_read, out_write))
        return SpawnError{errno};
    if (err == ChildStream::Pipe && !make_pipe(err_read, err_write))
        return SpawnError{errno};

    SpawnActions file_actions;
    auto* fa = &file_actions.actions;
    posix_spawn_file_actions_addopen(fa, 0, "/dev/null", O_RDONLY, 0);
    if (out == ChildStream::Pipe) {
        posix_spawn_file_actions_adddup2(fa, out_write.get(), 1);
    } else {
        posix_spawn_file_actions_addopen(fa, 1, "/dev/null", O_WRONLY, 0);
    }
    if (err == ChildStream::Pipe) {
        posix_spawn_file_actions_adddup2(fa, err_write.get(), 2);
    } else {
        posix_spawn_file_actions_addopen(fa, 2, "/dev/null", O_WRONLY, 0);
    }
    // Nothing of ours beyond the three standard streams reaches the child, even a descriptor
    // some library opened without close-on-exec.
    posix_spawn_file_actions_addclosefrom_np(fa, 3);
    if (!spec.working_dir.empty()) {
        posix_spawn_file_actions_addchdir_np(fa, spec.working_dir.c_str());
    }

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with default signal handling, whatever the program's own handlers are.
    sigset_t defaults;
    sigfillset(&defaults);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    sigset_t empty;
    sigemptyset(&empty);
    posix_spawnattr_setsigmask(&attributes, &empty);
    // A session of its own has no controlling terminal, so nothing below git (ssh asking to
    // confirm a host key or for a passphrase) can stop on /dev/tty of a terminal the program was
    // started from; it fails instead, and the failure is classified.
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);

    pid_t pid = -1;
    // posix_spawn returns the error number itself and does not report through errno.
    const int rc = ::posix_spawn(&pid, program->c_str(), fa, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    if (rc != 0)
        return SpawnError{rc};
    // The write ends close as this function returns. Held open here, they would keep the reader
    // from seeing the end of the output.
    return ChildProcess(pid, std::move(out_read), std::move(err_read));
}

namespace {

// How long a cancelled child's group has to end after SIGTERM before it is killed.
constexpr std::chrono::seconds kCancelGrace{2};

}  // namespace

Result<ProcessOutput, SpawnError> run_process(const ProcessSpec& spec) {
    if (spec.cancel && spec.cancel->requested()) {
        ProcessOutput never;
        never.cancelled = true;
        return never;
    }
    auto spawned = spawn_process(spec, ChildStream::Pipe, ChildStream::Pipe);
    if (!spawned)
        return spawned.error();
    ChildProcess& child = spawned.value();

    ProcessOutput output;
    // poll skips entries with a negative descriptor; that is how a run without a cancel, and later
    // a finished stream, drops out.
    pollfd fds[3] = {{child.out().get(), POLLIN, 0},
                     {child.err().get(), POLLIN, 0},
                     {spec.cancel ? spec.cancel->fd() : -1, POLLIN, 0}};
    std::string* sinks[2] = {&output.out, &output.err};
    int open_streams = 2;
    char buffer[65536];
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> deadline =
        spec.time_limit ? std::optional(Clock::now() + *spec.time_limit) : std::nullopt;
    auto stop_for_cancel = [&] {
        // The group, as at the time limit; SIGTERM lets git remove its lock files on the way.
        ::kill(-child.pid(), SIGTERM);
        output.cancelled = true;
        // The descriptor stays readable after a request, so leaving it in the set would make poll
        // return at once in each round.
        fds[2].fd = -1;
        const auto grace = Clock::now() + kCancelGrace;
        // The grace can shorten a time limit but not extend it: with 10 s left the child gets 2 s,
        // with 1 s left it keeps 1 s.
        deadline = deadline ? std::min(*deadline, grace) : grace;
    };
    // Runs until both streams end, not until the child exits, so a helper that inherited a pipe
    // keeps the loop going.
    while (open_streams > 0) {
        if (!output.cancelled && spec.cancel && spec.cancel->requested())
            stop_for_cancel();
        int wait_ms = -1;
        if (deadline) {
            // Rounded up, so 0.4 ms left still waits 1 ms; rounding down would give 0 and kill the
            // group early.
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
            if (left <= 0) {
                // The group, not the child alone: git leaves the network to helpers of its own
                // (git-remote-https, ssh) that would otherwise keep the pipes open.
                ::kill(-child.pid(), SIGKILL);
                if (!output.cancelled)
                    output.timed_out = true;
                break;
            }
            // The cap keeps the value within an int; a longer wait just takes more rounds.
            wait_ms = static_cast<int>(std::min<long long>(left, 60'000));
        }
        // Without its descriptor a cancel is only seen by looking.
        if (spec.cancel && spec.cancel->fd() < 0 && !output.cancelled)
            wait_ms = wait_ms < 0 ? 200 : std::min(wait_ms, 200);
        const int ready = ::poll(fds, 3, wait_ms);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (ready == 0)
            continue;
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            stop_for_cancel();
            continue;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            // One read per reported stream cannot block. A hang-up is reported too, and reading
            // then yields the remaining bytes before the 0 that ends the stream.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                fds[i].fd = -1;
                --open_streams;
            }
        }
    }
    // Closed before the wait for the same reason as in the destructor, as the loop can be left
    // with the child still writing.
    child.out().reset();
    child.err().reset();
    auto [code, signal] = child.wait();
    output.exit_code = code;
    output.signal = signal;
    return output;
}

std::string time_limit_text(std::chrono::milliseconds limit) {
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(limit).count();
    auto counted = [](long long n, const char* unit) {
        return std::to_string(n) + " " + unit + (n == 1 ? "" : "s");
    };
    // Minutes are used for whole minutes alone: 120 s gives "2 minutes", 90 s gives "90 seconds",
    // and 250 ms falls through to "250 milliseconds".
    if (seconds >= 60 && seconds % 60 == 0)
        return counted(seconds / 60, "minute");
    if (seconds >= 1)
        return counted(seconds, "second");
    return counted(limit.count(), "millisecond");
}

Result<Unit, SpawnError> spawn_detached(const ProcessSpec& spec) {
    auto spawned = spawn_process(spec, ChildStream::Null, ChildStream::Null);
    if (!spawned)
        return spawned.error();
    // The thread owns the child, so the ChildProcess destructor does not make the caller wait for
    // it.
    std::thread([child = std::move(spawned.value())]() mutable { child.wait(); }).detach();
    return Unit{};
}

}  // namespace vd
