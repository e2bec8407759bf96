#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/result.hpp"
#include "common/unique_fd.hpp"

namespace vd {

// One running instance per user and identifier, without a session bus: the first process holds
// an flock on "instance.lock" and listens on "instance.sock", both in a private (0700) folder
// $XDG_RUNTIME_DIR/<identifier>, or /tmp/<identifier>-<uid> when there is no usable runtime
// folder. A later launch connects, sends its argument list and working folder, and ends.

// What a later launch hands over. Only ever used as an argument list and a folder text.
struct LaunchMessage {
    std::vector<std::string> arguments;  // program path first
    std::string working_folder;

    bool operator==(const LaunchMessage&) const = default;
};

// Limits of one message, so a stray client cannot make the running instance read without end.
inline constexpr size_t kMaxLaunchMessageBytes = 256 * 1024;
inline constexpr size_t kMaxLaunchArguments = 4096;

// The wire form: a 4-byte big-endian length of the body, then the body: the working folder and
// each argument, each as a 4-byte big-endian length and its bytes.
std::string encode_launch_message(const LaunchMessage& message);
// Decodes a whole message (length prefix included). Texts holding a NUL byte are refused.
Result<LaunchMessage> decode_launch_message(std::string_view wire);

// This process's own launch: its arguments and the current working folder.
LaunchMessage this_launch(std::vector<std::string> arguments);

// The private folder for `identifier`, created when missing; refused when it is not a folder
// owned by this user with no access for others.
Result<std::string> instance_folder(std::string_view identifier);

struct SingleInstanceOptions {
    // How long a later launch keeps trying to reach the running instance (which may still be
    // starting) before it gives up.
    std::chrono::milliseconds connect_timeout{5000};
    // How long the running instance waits for the rest of a message once a client connected.
    std::chrono::milliseconds read_timeout{1000};
    // False for a launch that must run by itself (a test session driving this very process): it
    // becomes the running instance when it can, and otherwise fails instead of handing over.
    bool hand_over = true;
};

// The first instance: holds the lock and the listening socket until released.
class InstanceServer {
  public:
    InstanceServer(UniqueFd lock, UniqueFd listener, std::string socket_path,
                   std::chrono::milliseconds read_timeout);
    InstanceServer(InstanceServer&&) noexcept = default;
    InstanceServer& operator=(InstanceServer&& other) noexcept;
    ~InstanceServer();

    // Non-blocking and close-on-exec; readable when a later launch is waiting. -1 once released.
    int listen_fd() const { return listener_.get(); }

    // Takes one waiting connection: none when nobody is waiting, an error when the peer is
    // another user or its message is malformed, too large or too slow.
    Result<std::optional<LaunchMessage>> accept_one();

    // Gives up the instance (socket removed, lock dropped), for instance before the program
    // restarts itself, so that the new process becomes the running instance.
    void release();

  private:
    UniqueFd lock_;
    UniqueFd listener_;
    std::string socket_path_;
    std::chrono::milliseconds read_timeout_;
};

// The launch was handed to the running instance; this process should end with exit code 0.
struct HandedOver {};

using InstanceClaim = std::variant<InstanceServer, HandedOver>;

// Becomes the running instance for `identifier`, or hands `launch` to the one that runs.
Result<InstanceClaim> claim_single_instance(std::string_view identifier,
                                            const LaunchMessage& launch,
                                            const SingleInstanceOptions& options = {});

}  // namespace vd
