/*
 * Lets one launch become the server and later ones pass it their working folder and arguments.
 * claim_single_instance encodes the launch, prepares a private folder and then loops: getting the
 * file lock turns the process into an InstanceServer on a Unix socket, while a held lock leads to
 * a connection that writes the message there. The lock decides who serves and the socket just
 * carries messages, so the lock is taken before the socket file is touched and released after that
 * file is removed. On the serving side, accept_one reads and decodes one message per call.
 */
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "common/os_error.hpp"

namespace vd {
namespace {

using Clock = std::chrono::steady_clock;

// Writes the highest byte first, whatever the machine's own order: 258 becomes 00 00 01 02.
void put_u32(std::string& out, uint32_t value) {
    out += static_cast<char>((value >> 24) & 0xFF);
    out += static_cast<char>((value >> 16) & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

uint32_t get_u32(std::string_view in) {
    const auto b = [&](size_t i) {
        // Without the step through unsigned char, a byte of 0xFF could be sign-extended to
        // 0xFFFFFFFF and spoil the other three.
        return static_cast<uint32_t>(static_cast<unsigned char>(in[i]));
    };
    return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
}

// Clamped at 0 because poll takes a negative timeout as "wait without end".
int remaining_ms(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads exactly `size` bytes before `deadline`.
Status read_exactly(int fd, std::string& out, size_t size, Clock::time_point deadline) {
    // Appends to what `out` holds, which lets accept_one read the body in behind the four length
    // bytes.
    const size_t start = out.size();
    out.resize(start + size);
    size_t done = 0;
    while (done < size) {
        pollfd p{fd, POLLIN, 0};
        // The wait is computed anew from one deadline, so a peer that sends a byte at a time does
        // not restart the clock.
        const int ready = ::poll(&p, 1, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return fail("reading a launch message failed: " + last_os_error_text());
        if (ready == 0)
            return fail("a launch message did not arrive in time");
        const ssize_t n = ::recv(fd, out.data() + start + done, size - done, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n < 0)
            return fail("reading a launch message failed: " + last_os_error_text());
        if (n == 0)
            return fail("a launch message ended early");
        done += static_cast<size_t>(n);
    }
    return ok_status();
}

Status send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        // MSG_NOSIGNAL turns a closed peer into an EPIPE error; a plain send would raise SIGPIPE,
        // which ends the process by default. A send may take part of the data, hence the loop.
        const ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail("handing over to the running instance failed: " + last_os_error_text());
        data.remove_prefix(static_cast<size_t>(n));
    }
    return ok_status();
}

Result<sockaddr_un> socket_address(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Equal length is refused as well, because the copy below includes the terminating null: an
    // array of 108 bytes holds a path of 107.
    if (path.size() >= sizeof(address.sun_path))
        return fail("instance socket path is too long: " + path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// The kernel supplies these credentials, so they do not depend on anything the peer writes.
Result<uid_t> peer_uid(int fd) {
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return fail("cannot tell who connected: " + last_os_error_text());
    return credentials.uid;
}

// Answers true when the lock was taken, false when another process holds it.
Result<bool> try_lock(int fd) {
    // The lock belongs to the open file, so the kernel drops it when the last descriptor closes,
    // also after a crash; no leftover lock file can block a later launch.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return false;
        return fail("cannot lock the instance file: " + last_os_error_text());
    }
    return true;
}

Result<InstanceServer> start_server(UniqueFd lock, const std::string& socket_path,
                                    std::chrono::milliseconds read_timeout) {
    auto address = socket_address(socket_path);
    if (!address)
        return std::move(address).error();
    // Holding the lock makes any socket file left there stale (its process is gone).
    if (::unlink(socket_path.c_str()) != 0 && errno != ENOENT)
        return fail("cannot remove the stale instance socket: " + last_os_error_text());
    // Non-blocking, so that accept_one returns with nothing when no launch is waiting.
    UniqueFd listener(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener)
        return fail("cannot create the instance socket: " + last_os_error_text());
    if (::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0)
        return fail("cannot bind the instance socket: " + last_os_error_text());
    if (::listen(listener.get(), 64) != 0) {
        // The text is taken before the unlink, which may overwrite errno.
        const std::string text = last_os_error_text();
        ::unlink(socket_path.c_str());
        return fail("cannot listen on the instance socket: " + text);
    }
    return InstanceServer(std::move(lock), std::move(listener), socket_path, read_timeout);
}

// Answers false when nobody listens (yet); an error when the listener is not ours or the
// message could not be written.
Result<bool> try_hand_over(const std::string& socket_path, std::string_view wire,
                           Clock::time_point deadline) {
    auto address = socket_address(socket_path);
    if (!address)
        return std::move(address).error();
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd)
        return fail("cannot create a socket: " + last_os_error_text());
    // Bounds a connect to a full backlog and the writes, should the instance stop reading.
    const int ms = std::max(remaining_ms(deadline), 1);
    // Split into seconds and microseconds: 2,500 ms becomes 2 and 500,000.
    timeval timeout{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd.get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
    if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0) {
        // These can pass by themselves: no socket file yet, nobody listening on it, an
        // interruption, or a backlog that stayed full until the send timeout. The caller tries
        // again until its deadline.
        if (errno == ENOENT || errno == ECONNREFUSED || errno == EINTR || errno == EAGAIN)
            return false;
        return fail("cannot reach the running instance: " + last_os_error_text());
    }
    auto uid = peer_uid(fd.get());
    if (!uid)
        return std::move(uid).error();
    // Checked before sending, so another user's process does not receive the folder and arguments.
    if (*uid != ::geteuid())
        return fail("the instance socket belongs to another user");
    auto sent = send_all(fd.get(), wire);
    if (!sent)
        return std::move(sent).error();
    // No reply is awaited: true means that the message was written, not that the instance has read
    // it.
    return true;
}

}  // namespace

// The body is a row of length-prefixed texts, folder first, behind its own total length. Folder
// "/a" with argument "x" gives a body of 4 + 2 + 4 + 1 = 11 bytes and 15 on the wire.
std::string encode_launch_message(const LaunchMessage& message) {
    std::string body;
    put_u32(body, static_cast<uint32_t>(message.working_folder.size()));
    body += message.working_folder;
    for (const std::string& argument : message.arguments) {
        put_u32(body, static_cast<uint32_t>(argument.size()));
        body += argument;
    }
    std::string wire;
    put_u32(wire, static_cast<uint32_t>(body.size()));
    return wire + body;
}

Result<LaunchMessage> decode_launch_message(std::string_view wire) {
    // The size test comes first because get_u32 reads four bytes unchecked. The stated length has
    // to match exactly, so trailing bytes are refused too.
    if (wire.size() < 4 || get_u32(wire) != wire.size() - 4)
        return fail("malformed launch message");
    if (wire.size() - 4 > kMaxLaunchMessageBytes)
        return fail("launch message too large");
    std::string_view body = wire.substr(4);
    std::vector<std::string> texts;
    while (!body.empty()) {
        // The length is compared with what remains after the prefix; adding 4 to a length near the
        // 32-bit maximum could wrap around.
        if (body.size() < 4 || get_u32(body) > body.size() - 4)
            return fail("malformed launch message");
        const std::string_view text = body.substr(4, get_u32(body));
        if (text.find('\0') != std::string_view::npos)
            return fail("malformed launch message");
        // Tested before the text is added, and the folder counts as one: the folder plus
        // kMaxLaunchArguments arguments pass, one more fails.
        if (texts.size() > kMaxLaunchArguments)
            return fail("launch message holds too many arguments");
        texts.emplace_back(text);
        body.remove_prefix(4 + text.size());
    }
    // Even an empty folder is encoded as a length of 0, so a message without texts did not come
    // from the encoder.
    if (texts.empty())
        return fail("malformed launch message");
    LaunchMessage message;
    message.working_folder = std::move(texts.front());
    message.arguments.assign(std::make_move_iterator(texts.begin() + 1),
                             std::make_move_iterator(texts.end()));
    return message;
}

LaunchMessage this_launch(std::vector<std::string> arguments) {
    LaunchMessage launch;
    launch.arguments = std::move(arguments);
    std::error_code ignored;
    // The overload with an error code does not throw for a deleted current folder; working_folder
    // is then empty.
    launch.working_folder = std::filesystem::current_path(ignored).string();
    return launch;
}

Result<std::string> instance_folder(std::string_view identifier) {
    // The identifier becomes part of one path component, so a slash or a dot name that could lead
    // elsewhere is refused.
    if (identifier.empty() || identifier == "." || identifier == ".." ||
        identifier.find('/') != std::string_view::npos)
        return fail("unusable application identifier for the instance folder");
    std::string folder;
    struct stat info {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &info) == 0 &&
        S_ISDIR(info.st_mode)) {
        folder = std::string(runtime) + "/" + std::string(identifier);
    } else {
        // /tmp is shared, so the user id in the name keeps users apart.
        folder = "/tmp/" + std::string(identifier) + "-" + std::to_string(::geteuid());
    }
    // An existing folder is the normal case for later launches; the checks below decide whether it
    // may be used.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return fail("cannot create " + folder + ": " + last_os_error_text());
    // Someone else may have made the name first (in /tmp anyone can); only a real folder of our
    // own that nobody else can enter is used.
    if (::lstat(folder.c_str(), &info) != 0)
        return fail("cannot inspect " + folder + ": " + last_os_error_text());
    // lstat does not follow a symbolic link, so a link fails the folder test. The mask covers the
    // bits of group and others: 0700 leaves 0 and passes, 0750 leaves 050 and is refused.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return fail(folder + " is not a private folder of this user");
    return folder;
}

InstanceServer::InstanceServer(UniqueFd lock, UniqueFd listener, std::string socket_path,
                               std::chrono::milliseconds read_timeout)
    : lock_(std::move(lock)),
      listener_(std::move(listener)),
      socket_path_(std::move(socket_path)),
      read_timeout_(read_timeout) {}

InstanceServer& InstanceServer::operator=(InstanceServer&& other) noexcept {
    if (this != &other) {
        // Releases first, while socket_path_ still names this server's own socket; after the
        // assignments the old file could no longer be found.
        release();
        lock_ = std::move(other.lock_);
        listener_ = std::move(other.listener_);
        socket_path_ = std::move(other.socket_path_);
        read_timeout_ = other.read_timeout_;
    }
    return *this;
}

InstanceServer::~InstanceServer() {
    release();
}

// A server without a listener leaves the path alone, so calling this twice removes nothing twice.
void InstanceServer::release() {
    // The socket goes while the lock is still held, so it cannot remove a successor's socket.
    if (listener_) {
        listener_.reset();
        ::unlink(socket_path_.c_str());
    }
    lock_.reset();
}

// An empty optional means no launch is waiting, which is not an error. Errors concern this one
// connection or the accept itself, and the listener stays open after them.
Result<std::optional<LaunchMessage>> InstanceServer::accept_one() {
    if (!listener_)
        return std::optional<LaunchMessage>();
    UniqueFd connection;
    while (true) {
        // The accepted socket does not inherit the listener's non-blocking mode; the poll in
        // read_exactly keeps the reads within the deadline.
        connection.reset(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (connection)
            break;
        if (errno == EINTR)
            continue;
        // ECONNABORTED is a launch that gave up before it was accepted, so there is nothing to
        // read.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ECONNABORTED)
            return std::optional<LaunchMessage>();
        return fail("accepting a later launch failed: " + last_os_error_text());
    }
    auto uid = peer_uid(connection.get());
    if (!uid)
        return std::move(uid).error();
    if (*uid != ::geteuid())
        return fail("refused a launch message from another user (uid " + std::to_string(*uid) +
                    ")");
    const auto deadline = Clock::now() + read_timeout_;
    std::string wire;
    if (auto read = read_exactly(connection.get(), wire, 4, deadline); !read)
        return std::move(read).error();
    const uint32_t size = get_u32(wire);
    // Checked before the buffer grows, as the four bytes could announce nearly 4 GiB.
    if (size > kMaxLaunchMessageBytes)
        return fail("launch message too large");
    if (auto read = read_exactly(connection.get(), wire, size, deadline); !read)
        return std::move(read).error();
    // `wire` still starts with its length, which the decoder checks again.
    auto message = decode_launch_message(wire);
    if (!message)
        return std::move(message).error();
    return std::optional<LaunchMessage>(std::move(message).value());
}

Result<InstanceClaim> claim_single_instance(std::string_view identifier,
                                            const LaunchMessage& launch,
                                            const SingleInstanceOptions& options) {
    const std::string wire = encode_launch_message(launch);
    // Applies the decoder's limits before the role is known, so an oversized launch fails the same
    // way whether or not an instance is running.
    if (wire.size() - 4 > kMaxLaunchMessageBytes || launch.arguments.size() > kMaxLaunchArguments)
        return fail("the argument list is too long to hand to the running instance");
    auto folder = instance_folder(identifier);
    if (!folder)
        return std::move(folder).error();
    const std::string lock_path = *folder + "/instance.lock";
    const std::string socket_path = *folder + "/instance.sock";
    // Close-on-exec matters for the lock: a child that inherited the descriptor would keep it held
    // after this process ended.
    UniqueFd lock(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!lock)
        return fail("cannot open " + lock_path + ": " + last_os_error_text());

    const auto deadline = Clock::now() + options.connect_timeout;
    // Each round tries the lock before the socket, so if the running instance ends meanwhile, this
    // process takes its place.
    while (true) {
        auto locked = try_lock(lock.get());
        if (!locked)
            return std::move(locked).error();
        if (*locked) {
            // The lock moves into the server, and both outcomes return, so the loop does not go on
            // with an emptied descriptor.
            auto server = start_server(std::move(lock), socket_path, options.read_timeout);
            if (!server)
                return std::move(server).error();
            return InstanceClaim(std::move(server).value());
        }
        if (!options.hand_over)
            return fail("another instance is running");
        auto handed = try_hand_over(socket_path, wire, deadline);
        if (!handed)
            return std::move(handed).error();
        if (*handed)
            return InstanceClaim(HandedOver{});
        // The running instance holds the lock but is not listening yet, or has just ended.
        if (Clock::now() >= deadline)
            return fail("the running instance does not answer");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace vd
