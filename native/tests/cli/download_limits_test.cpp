/*
 * Tests the speed floor that ends slow downloads, first alone and then inside download_to_file.
 * The SpeedFloor tests pass in made-up times, so they need no waiting. The Download tests talk to
 * loopback servers that stall, trickle or never answer, and check the error text that results. The
 * last one runs the transfer on a second thread and cancels it from the first.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "common/paths.hpp"
#include "common/unique_fd.hpp"
#include "node_install/http_download.hpp"
#include "node_install/speed_floor.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

using test::HttpReply;
using test::HttpServer;

// A floor of 100 bytes a second for 10 seconds, fed (seconds, bytes so far) samples.
TEST(SpeedFloor, EndsATrickleButNotASlowOrBurstyTransfer) {
    // `received` is the total since the start, not the size of one piece.
    struct Sample {
        double at;
        std::uint64_t received;
    };
    struct Case {
        const char* what;
        std::vector<Sample> samples;
        int broken_at;  // index of the first sample that breaks the floor; -1 for none
    };
    // The floor asks for 100 * 10 = 1000 bytes in a stretch. After the burst, the ten seconds
    // before 10.9 still reach back past second 1. Those before 11 hold only 100040 - 100000 = 40
    // bytes, so index 4 breaks. With nothing arriving, 9.99 is not yet a full stretch but 10 is.
    // Pieces of 900 bytes every 8 seconds average 112.5 a second and pass.
    const Case cases[] = {
        {"steady above the floor", {{0, 0}, {5, 600}, {10, 1200}, {20, 2400}, {40, 4800}}, -1},
        {"a burst, then four bytes a second",
         {{0, 0}, {1, 100000}, {5, 100016}, {10.9, 100040}, {11, 100040}, {12, 100044}},
         4},
        {"nothing at all arrives", {{0, 0}, {3, 0}, {9.99, 0}, {10, 0}}, 3},
        {"pieces far apart that still keep the average",
         {{0, 0}, {8, 900}, {16, 1800}, {24, 2700}, {32, 3600}},
         -1},
        {"just below the floor the whole time", {{0, 0}, {5, 490}, {10, 990}}, 2},
        {"a pause shorter than the stretch, then back to speed",
         {{0, 0}, {1, 100}, {9, 100}, {10.5, 1100}, {30, 5000}},
         -1},
        {"the first sample alone never breaks", {{100, 0}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeedFloor floor(100, 10);
        int broken = -1;
        // Stops at the first break, because the case names that index; -1 remains if no sample
        // breaks the floor.
        for (size_t i = 0; i < c.samples.size(); ++i) {
            if (floor.broken(c.samples[i].at, c.samples[i].received)) {
                broken = static_cast<int>(i);
                break;
            }
        }
        EXPECT_EQ(broken, c.broken_at);
    }
}

TEST(SpeedFloor, AZeroFloorOrStretchNeverBreaks) {
    // A zero in either setting switches the floor off, even when not one byte arrives in 1000
    // seconds.
    for (auto [rate, seconds] : {std::pair<std::uint64_t, double>{0, 10}, {100, 0}}) {
        SpeedFloor floor(rate, seconds);
        EXPECT_FALSE(floor.broken(0, 0));
        EXPECT_FALSE(floor.broken(1000, 0));
    }
}

// A stretch of one second lets the floor act quickly and keeps these tests short.
DownloadLimits tight_floor() {
    DownloadLimits limits;
    limits.min_bytes_per_second = 10 * 1024;
    limits.stall_seconds = 1;
    return limits;
}

// A server that sends part of the body, then goes silent or trickles: the floor ends both.
TEST(Download, TrickleOrSilenceBelowTheFloorEndsTheTransfer) {
    struct Case {
        const char* what;
        std::optional<int> trickle_ms;
    };
    for (const Case& c : {Case{"silent", std::nullopt}, Case{"four bytes a second", 250}}) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        HttpServer server;
        HttpReply reply;
        reply.body = std::string(3 * 1024 * 1024, 'x');
        // The first 1 MiB of 3 arrives at full speed, so the test also shows that a fast start
        // does not excuse what follows.
        reply.stall_after = 1024 * 1024;
        reply.trickle_ms = c.trickle_ms;
        server.route("/pkg", reply);
        const auto result =
            download_to_file(server.url() + "/pkg", dir / "pkg", tight_floor(), [](auto&) {});
        ASSERT_FALSE(result.ok());
        // The text repeats the limits in use: 10 * 1024 bytes as 10 KB, and the stretch of 1
        // second.
        EXPECT_EQ(result.error().text,
                  "download stream: less than 10 KB a second arrived for 1 seconds");
    }
}

// The floor also covers the wait for the answer: a server that takes the connection and never
// answers fails the request; one that answers and then sends nothing fails the body.
TEST(Download, TheFloorCoversTheWaitForTheAnswerToo) {
    test::TempDir dir;
    UniqueFd mute(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The port stays zero, so the kernel picks a free one at bind; getsockname then writes it back
    // into the same struct for the URL.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(mute.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(mute.get(), 4), 0);  // connections wait in the backlog, never answered
    socklen_t length = sizeof address;
    ::getsockname(mute.get(), reinterpret_cast<sockaddr*>(&address), &length);
    const std::string mute_url =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/pkg";

    HttpServer server;
    // The body needs at least one byte, so that there is something left to wait for after the
    // head.
    HttpReply head_only;
    head_only.body = "x";
    head_only.stall_after = 0;
    server.route("/pkg", head_only);

    struct Case {
        std::string url;
        std::string error;
    };
    // The prefix tells the phase: "download request failed" while waiting for the answer,
    // "download stream" once the body is due.
    const Case cases[] = {
        {mute_url, "download request failed: less than 10 KB a second arrived for 1 seconds"},
        {server.url() + "/pkg", "download stream: less than 10 KB a second arrived for 1 seconds"},
    };
    for (const Case& c : cases) {
        const auto result = download_to_file(c.url, dir / "pkg", tight_floor(), [](auto&) {});
        ASSERT_FALSE(result.ok()) << c.url;
        EXPECT_EQ(result.error().text, c.error);
    }
}

// Cancelling from another thread stops the transfer at once and removes what was written.
TEST(Download, CancelStopsTheTransferAndRemovesThePartialFile) {
    test::TempDir dir;
    HttpServer server;
    HttpReply reply;
    reply.body = std::string(3 * 1024 * 1024, 'x');
    reply.stall_after = 1024 * 1024;
    server.route("/pkg", reply);
    // Shared by both threads: this one sets the flag, and the download sees it through a pointer
    // to const.
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    DownloadLimits limits;  // the default floor would take 30 seconds
    limits.cancel = cancel;
    // Atomic because the progress callback writes it on the worker thread. It is declared before
    // `done`, whose destructor waits for the task, so the captured references stay valid until the
    // worker ends.
    std::atomic<std::uint64_t> received{0};
    auto done = std::async(std::launch::async, [&] {
        return download_to_file(server.url() + "/pkg", dir / "pkg", limits,
                                [&](const DownloadProgress& p) { received = p.downloaded; });
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until the server has sent everything before its stall; the deadline keeps a broken
    // transfer from looping forever.
    while (received < 1024 * 1024 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Exactly 1 MiB means the transfer now hangs in mid-body. The partial file is checked before
    // cancelling, as its absence afterwards would otherwise prove nothing.
    ASSERT_EQ(received, 1024u * 1024);
    EXPECT_TRUE(path_exists(dir / "pkg"));
    cancel->store(true);
    // The wait is shorter than the default floor's 30 seconds, so an end within it comes from the
    // cancel and not from the floor.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto result = done.get();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text, kDownloadCancelledText);
    EXPECT_FALSE(path_exists(dir / "pkg"));
}

}  // namespace
}  // namespace vd
