/*
 * Exercises the claim of a single running instance, mostly from within one process: a first claim
 * becomes an InstanceServer, and a later claim on the same runtime folder hands over its
 * LaunchMessage or fails with a text. The fixture points XDG_RUNTIME_DIR at a temporary folder, so
 * claims, raw clients and hand-made lock or socket files meet under one path. A test that needs a
 * running instance must keep its server in scope, because destruction releases it. Clients connect
 * first, then the test waits for the listening descriptor and takes one message per accept_one
 * call.
 */
#include "platform/single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "support/temp_dir.hpp"

namespace vd {
namespace {

using namespace std::chrono_literals;
constexpr const char* kId = "cloud.verdalune.docs";

// A timeout makes poll return 0 and an error returns -1, so both read as false. The caller cannot
// tell them apart.
bool wait_readable(int fd, int ms = 5000) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, ms) == 1;
}

LaunchMessage launch(std::vector<std::string> arguments, std::string folder = "/work") {
    return LaunchMessage{std::move(arguments), std::move(folder)};
}

// A private runtime folder per test, so nothing touches the real one.
class SingleInstanceTest : public ::testing::Test {
  protected:
    // Must stay declared before env: members are built in order and env reads this path.
    // Destruction runs backwards, so env is torn down while the folder object still exists.
    test::TempDir runtime;
    test::ScopedEnv env{"XDG_RUNTIME_DIR", runtime.path().c_str()};

    std::string folder() const { return runtime / kId; }

    InstanceServer claim_server(const SingleInstanceOptions& options = {}) {
        auto claim = claim_single_instance(kId, launch({"vd"}), options);
        if (!claim)
            ADD_FAILURE() << claim.error().text;
        // Null both when the claim failed and when it was handed over, so either case reaches the
        // failure below.
        auto* server = claim ? std::get_if<InstanceServer>(&*claim) : nullptr;
        if (server == nullptr) {
            ADD_FAILURE() << "expected to become the running instance";
            // An empty server lets the test go on and report its failures. The ASSERT macros
            // return without a value, so they cannot be used in a function that returns one.
            return InstanceServer({}, {}, {}, 0ms);
        }
        return std::move(*server);
    }

    // A raw client, for messages a later launch of the program would never send.
    UniqueFd connect_raw() {
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = folder() + "/instance.sock";
        std::strcpy(address.sun_path, path.c_str());
        EXPECT_EQ(::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        return fd;
    }
};

TEST_F(SingleInstanceTest, ALaterLaunchHandsOverItsArgumentsAndWorkingFolder) {
    InstanceServer server = claim_server();
    // The empty argument, the space, the non-ASCII letter and the line break would be lost or
    // split by a format that relies on separators.
    const LaunchMessage later =
        launch({"/usr/bin/vd", "", "--x", "my docs/caf\u00e9", "line\nbreak"}, "/home/a b");
    auto claim = claim_single_instance(kId, later);
    ASSERT_TRUE(claim.ok()) << claim.error().text;
    // The hand-over finishes although the server has not accepted yet, since both run on this
    // thread. The connection and its bytes wait in the kernel until accept_one.
    EXPECT_TRUE(std::holds_alternative<HandedOver>(*claim));

    ASSERT_TRUE(wait_readable(server.listen_fd()));
    auto received = server.accept_one();
    ASSERT_TRUE(received.ok()) << received.error().text;
    EXPECT_EQ(*received, later);
    // With nobody waiting, accept_one succeeds with an empty optional instead of blocking or
    // failing.
    auto nothing = server.accept_one();
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(*nothing, std::nullopt);
}

TEST_F(SingleInstanceTest, ALaunchThatMustRunByItselfNeverHandsOver) {
    InstanceServer server = claim_server();
    auto claim = claim_single_instance(kId, launch({"vd", "/x"}), {.hand_over = false});
    ASSERT_FALSE(claim.ok());
    EXPECT_EQ(claim.error().text, "another instance is running");
    // The refused launch must not have left a message behind for the running instance.
    auto nothing = server.accept_one();
    ASSERT_TRUE(nothing.ok());
    EXPECT_EQ(*nothing, std::nullopt);

    // The server object is still in scope, so it is this call that frees the claim for the same
    // options below.
    server.release();
    auto alone = claim_single_instance(kId, launch({"vd"}), {.hand_over = false});
    ASSERT_TRUE(alone.ok());
    EXPECT_TRUE(std::holds_alternative<InstanceServer>(*alone));
}

TEST_F(SingleInstanceTest, LaterLaunchesArriveInTheirOrder) {
    InstanceServer server = claim_server();
    // All three launches finish before the first accept, so the test covers messages that queue
    // up, not just one at a time.
    for (const char* folder : {"/one", "/two", "/three"})
        ASSERT_TRUE(claim_single_instance(kId, launch({"vd", folder})).ok());
    for (const char* folder : {"/one", "/two", "/three"}) {
        ASSERT_TRUE(wait_readable(server.listen_fd()));
        auto received = server.accept_one();
        ASSERT_TRUE(received.ok() && received->has_value());
        EXPECT_EQ((*received)->arguments.at(1), folder);
    }
}

TEST_F(SingleInstanceTest, FolderIsPrivateAndDescriptorsAreCloseOnExec) {
    InstanceServer server = claim_server();
    // lstat does not follow links, so a symbolic link in place of the folder would fail the
    // S_ISDIR check.
    struct stat info {};
    ASSERT_EQ(::lstat(folder().c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(::fcntl(server.listen_fd(), F_GETFD) & FD_CLOEXEC);
    EXPECT_TRUE(::fcntl(server.listen_fd(), F_GETFL) & O_NONBLOCK);
    // Every descriptor of the process that points into the folder is close-on-exec.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        // The error_code overload does not throw when a descriptor has gone since the listing.
        // Sockets read as "socket:[number]" and never match the folder, which is why the listening
        // socket is checked separately above.
        const auto target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.starts_with(folder())) {
            const int fd = std::stoi(entry.path().filename().string());
            EXPECT_TRUE(::fcntl(fd, F_GETFD) & FD_CLOEXEC) << target;
        }
    }
}

TEST_F(SingleInstanceTest, AfterReleaseTheNextLaunchBecomesTheRunningInstance) {
    {
        InstanceServer server = claim_server();
        server.release();
        EXPECT_EQ(server.listen_fd(), -1);
        EXPECT_FALSE(std::filesystem::exists(folder() + "/instance.sock"));
        // The first server is released but not yet destroyed, so this claim depends on release
        // alone. The old object's destructor then runs after next is gone and must cope with
        // having nothing left to release.
        InstanceServer next = claim_server();
        EXPECT_GE(next.listen_fd(), 0);
    }
    // Ending the scope released it as well.
    InstanceServer again = claim_server();
    EXPECT_GE(again.listen_fd(), 0);
}

TEST_F(SingleInstanceTest, ASocketLeftByACrashedInstanceIsReplaced) {
    // The folder needs mode 0700 before the claim, because a wider mode is refused for that reason
    // alone.
    test::make_dirs(folder());
    ::chmod(folder().c_str(), 0700);
    {
        UniqueFd stale(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, (folder() + "/instance.sock").c_str());
        // bind creates the socket file and closing the descriptor does not remove it. After this
        // scope the path exists with nobody listening, as after a crash.
        ASSERT_EQ(::bind(stale.get(), reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    }
    InstanceServer server = claim_server();
    // Binding to a path that exists fails, so the claim had to clear the old file. This hand-over
    // shows that the new socket can be reached.
    ASSERT_TRUE(claim_single_instance(kId, launch({"vd", "/x"})).ok());
    ASSERT_TRUE(wait_readable(server.listen_fd()));
    auto received = server.accept_one();
    ASSERT_TRUE(received.ok() && received->has_value());
}

TEST_F(SingleInstanceTest, AnInstanceThatHoldsTheLockButNeverListensTimesOut) {
    test::make_dirs(folder());
    ::chmod(folder().c_str(), 0700);
    UniqueFd held(
        ::open((folder() + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // flock belongs to the open file description, not to the process, so this lock also blocks a
    // claim made by the same process through its own open.
    ASSERT_EQ(::flock(held.get(), LOCK_EX), 0);
    // There is no socket to connect to, so the claim waits out the 200 ms and then gives up.
    auto claim = claim_single_instance(kId, launch({"vd"}), {.connect_timeout = 200ms});
    ASSERT_FALSE(claim.ok());
    EXPECT_EQ(claim.error().text, "the running instance does not answer");

    // Once that process is gone, a waiting launch takes over by itself.
    std::thread waiting([&] {
        // Uses the default connect timeout, which has to outlast the moment until the lock is
        // dropped below.
        auto later = claim_single_instance(kId, launch({"vd"}));
        EXPECT_TRUE(later.ok() && std::holds_alternative<InstanceServer>(*later));
    });
    // Closing the only descriptor of this open file drops the lock. The thread may start before or
    // after it; either way its claim should win.
    held.reset();
    waiting.join();
}

TEST_F(SingleInstanceTest, MalformedSlowAndOversizedMessagesAreRefused) {
    InstanceServer server = claim_server({.read_timeout = 200ms});
    struct Case {
        std::string bytes;
        const char* error;
    };
    // Lengths are four bytes, highest first, and the explicit sizes keep the zero bytes in the
    // strings. The second case announces 8 bytes and sends 2. The third has a full 8-byte body,
    // but its inner length of 9 has just 4 bytes after it. The fourth has a 2-byte body, too short
    // for an inner length. In the fifth the lengths agree, 4 + 2 = 6, so matching lengths alone do
    // not make a message valid.
    const Case cases[] = {
        {std::string("\x7f\xff\xff\xff", 4), "launch message too large"},
        {std::string("\0\0\0\x08\0\0", 6), "a launch message ended early"},
        {std::string("\0\0\0\x08\0\0\0\x09/abc", 12), "malformed launch message"},
        {std::string("\0\0\0\x02xy", 6), "malformed launch message"},
        {std::string("\0\0\0\x06\0\0\0\x02/\0", 10), "malformed launch message"},
        {"", "a launch message ended early"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        UniqueFd client = connect_raw();
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a signal that ends
        // the test program. The last case sends 0 bytes and expects 0 back.
        ASSERT_EQ(::send(client.get(), c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()));
        // Closing before the accept gives the server an end of stream. With the client still open,
        // the short messages would run into the read timeout and report a different text.
        client.reset();
        ASSERT_TRUE(wait_readable(server.listen_fd()));
        auto received = server.accept_one();
        ASSERT_FALSE(received.ok());
        EXPECT_EQ(received.error().text, c.error);
    }
    // A client that sends half a message and then nothing is cut off after the read timeout.
    UniqueFd slow = connect_raw();
    ASSERT_EQ(::send(slow.get(), "\0\0", 2, MSG_NOSIGNAL), 2);
    ASSERT_TRUE(wait_readable(server.listen_fd()));
    auto received = server.accept_one();
    ASSERT_FALSE(received.ok());
    EXPECT_EQ(received.error().text, "a launch message did not arrive in time");
}

TEST_F(SingleInstanceTest, ConnectionsFromAnotherUserAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    InstanceServer server = claim_server();
    // Let another user reach the socket, so only the peer check stands in the way.
    ::chmod(runtime.path().c_str(), 0711);
    ::chmod(folder().c_str(), 0711);
    ::chmod((folder() + "/instance.sock").c_str(), 0777);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, (folder() + "/instance.sock").c_str());
    // Encoded before the fork, so the child has little left to do beyond system calls.
    const std::string wire = encode_launch_message(launch({"vd", "/evil"}));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group has to change first, because after setuid the process no longer has the right
        // to change it. Exit codes 2 and 3 tell the parent which step failed, and _exit skips the
        // test program's own cleanup.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            ::_exit(3);
        (void)!::write(fd, wire.data(), wire.size());
        ::_exit(0);
    }
    int status = 0;
    // The child has exited before the server accepts, yet its user id must still be known for the
    // refusal text.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(wait_readable(server.listen_fd()));
    auto received = server.accept_one();
    ASSERT_FALSE(received.ok());
    EXPECT_EQ(received.error().text, "refused a launch message from another user (uid 65534)");
    ::chmod(folder().c_str(), 0700);
}

TEST_F(SingleInstanceTest, AFolderThatIsNotPrivateIsRefused) {
    test::make_dirs(folder());
    ::chmod(folder().c_str(), 0755);
    auto claim = claim_single_instance(kId, launch({"vd"}));
    ASSERT_FALSE(claim.ok());
    EXPECT_EQ(claim.error().text, folder() + " is not a private folder of this user");

    std::filesystem::remove(folder());
    // The link's target is itself a 0700 folder, so the refusal is about the link and not about
    // the mode.
    test::make_dirs(runtime / "elsewhere");
    ::chmod((runtime / "elsewhere").c_str(), 0700);
    test::make_symlink(runtime / "elsewhere", folder());
    EXPECT_FALSE(claim_single_instance(kId, launch({"vd"})).ok());

    // The id becomes one path component; a slash or ".." would lead to another folder.
    EXPECT_FALSE(instance_folder("a/b").ok());
    EXPECT_FALSE(instance_folder("..").ok());
}

TEST(SingleInstanceFolder, WithoutAUsableRuntimeFolderAPrivateFolderUnderTmpIsUsed) {
    // The process id keeps parallel runs from sharing a folder under /tmp.
    const std::string id = "vd-test-instance-" + std::to_string(::getpid());
    const std::string expected = "/tmp/" + id + "-" + std::to_string(::geteuid());
    // The folder stays between rounds, so the first round covers creating it and the later ones
    // cover accepting an existing one.
    for (const char* runtime : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        test::ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        auto folder = instance_folder(id);
        ASSERT_TRUE(folder.ok()) << folder.error().text;
        EXPECT_EQ(*folder, expected);
        struct stat info {};
        ASSERT_EQ(::lstat(expected.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
        EXPECT_EQ(info.st_uid, ::geteuid());
    }
    std::filesystem::remove_all(expected);
}

TEST(LaunchMessageWire, RoundTripsAndRefusesBrokenFrames) {
    // 70000 bytes do not fit a two-byte length, and "\xff\xfe" is not valid UTF-8, so strings must
    // travel as plain bytes. The working folder is empty as well.
    const LaunchMessage message = launch({"vd", "", "\xff\xfe", std::string(70000, 'a')}, "");
    const std::string wire = encode_launch_message(message);
    auto decoded = decode_launch_message(wire);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(*decoded, message);

    // In order: no header, one byte missing, one byte too many, an empty body, and a 4-byte body
    // whose inner length of 5 has nothing after it.
    for (const std::string& broken : {
             std::string(),
             wire.substr(0, wire.size() - 1),
             wire + "x",
             std::string("\0\0\0\0", 4),
             std::string("\0\0\0\x04\0\0\0\x05", 8),
         }) {
        EXPECT_FALSE(decode_launch_message(broken).ok());
    }
    // The sender can still encode too many arguments, so the limit has to hold on the decoding
    // side.
    const LaunchMessage huge = launch(std::vector<std::string>(kMaxLaunchArguments + 2, "x"));
    EXPECT_FALSE(decode_launch_message(encode_launch_message(huge)).ok());
}

}  // namespace
}  // namespace vd
