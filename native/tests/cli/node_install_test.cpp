/*
 * Runs the Node installation command against a local HTTP server and checks its answer, its events
 * and what is left on disk. A test fills a NodeServer with an archive, points the distribution
 * settings at it with the archive's digest, and then calls the command, usually with a sink that
 * records events. The failing cases stop at successive stages: request, stream, digest, unpacking
 * and the final npm run. Two tests hold a download open on a second thread to try a competing
 * install and a cancel. The Download tests call the downloader directly with limits and addresses
 * of their own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "archive_builder.hpp"
#include "cli_home.hpp"
#include "common/paths.hpp"
#include "common/settings.hpp"
#include "node_install/http_download.hpp"
#include "node_install/node_install.hpp"
#include "support/commands.hpp"
#include "support/http_server.hpp"

namespace vd {
namespace {

using test::call;
using test::CliHome;
using test::HttpReply;
using test::HttpServer;
using test::RecordingSink;
using test::ScopedEnv;

// The installer must build this same path below the configured base URL. A path that is not routed
// gets a 404, so a different version or file name would show up as an HTTP error.
constexpr const char* kArchivePath = "/dist/v22.13.0/node-v22.13.0-linux-x64.tar.xz";

// Points the program's distribution settings at the test's server and archive.
class DistSettings {
  public:
    DistSettings(const std::string& base_url, const std::string& sha256)
        : base_("VERDALUNE_NODE_DIST_BASE_URL", base_url.c_str()),
          sha_("VERDALUNE_NODE_ARCHIVE_SHA256", sha256.c_str()) {
        // Both variables are already set here, because members are initialised before the
        // constructor body runs. Reading the overrides any earlier would miss them.
        apply_setting_overrides_from_environment();
    }

  private:
    ScopedEnv base_;
    ScopedEnv sha_;
};

// A test that wants other bytes replaces archive first, then calls serve_archive and takes the
// digest, since both use the bytes as they are at that moment.
struct NodeServer {
    HttpServer server;
    std::string archive = test::build_archive(test::runtime_entries());
    std::string url() const { return server.url() + kArchivePath; }
    void serve(HttpReply reply) { server.route(kArchivePath, std::move(reply)); }
    // Without an announced length the client cannot know the size in advance, and progress events
    // are then expected to carry a total of 0.
    void serve_archive(bool send_length = true) {
        HttpReply reply;
        reply.body = archive;
        reply.send_length = send_length;
        serve(reply);
    }
};

std::vector<std::string> names(const RecordingSink& sink) {
    std::vector<std::string> out;
    for (const auto& [name, payload] : sink.events())
        out.push_back(name);
    return out;
}

// Progress events, then the extraction line, then "node-installed" with the answer's text.
void expect_install_events(const RecordingSink& sink, const std::string& root, uint64_t size,
                           uint64_t announced_total) {
    const auto events = sink.events();
    // A failed ASSERT returns from this helper and not from the calling test. Here it stops the
    // indexing below from running past a short list.
    ASSERT_GE(events.size(), 4u);  // the fixture arrives in several pieces
    uint64_t last = 0;
    size_t i = 0;
    for (; i < events.size() && events[i].first == "node-install:progress"; ++i) {
        const Json& p = events[i].second;
        // Checks the written text because looking a key up by name cannot show that "downloaded"
        // comes first. rfind with position 0 can match only at the start, so a result of 0 means
        // "begins with"; the error checks below use the same form.
        EXPECT_EQ(to_json_text(p).rfind("{\"downloaded\":", 0), 0u);
        // Strictly greater, starting from 0: an event that reports no new bytes fails the check.
        EXPECT_GT(p["downloaded"].get<uint64_t>(), last);
        last = p["downloaded"].get<uint64_t>();
        EXPECT_EQ(p["total"].get<uint64_t>(), announced_total);
    }
    EXPECT_GE(i, 2u);
    EXPECT_EQ(last, size);
    // Exactly two events must follow the progress run, which also makes the indexes i and i + 1
    // valid.
    ASSERT_EQ(events.size(), i + 2);
    EXPECT_EQ(events[i],
              std::make_pair(std::string("node-install:line"), Json("Extracting archive\u2026")));
    EXPECT_EQ(events[i + 1], std::make_pair(std::string("node-installed"), Json(root)));
}

TEST(NodeInstall, DownloadsVerifiesUnpacksAndChecksNpm) {
    CliHome home;
    test::FakePath path;  // no system node or npm can stand in for the private one
    NodeServer node;
    node.serve_archive();
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));

    RecordingSink sink;
    auto answer = call("cli_install_node", Json::object(), &sink);
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    EXPECT_EQ(answer.value(), Json(home.node_root()));
    expect_install_events(sink, home.node_root(), node.archive.size(), node.archive.size());
    // One request is enough for an installation: no probe before it and no retry after it.
    EXPECT_EQ(node.server.requests(), std::vector<std::string>{kArchivePath});
    EXPECT_FALSE(path_exists(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz"));
    // The version comes from running the unpacked npm, so this also shows that its script kept its
    // execute permission.
    EXPECT_EQ(call("cli_npm_status").value(),
              test::json(R"({"status":"available","version":"10.9.2"})"));

    // Installing over a present runtime downloads and unpacks again; without a length the
    // total stays 0.
    node.serve_archive(/*send_length=*/false);
    // Events of the first run would otherwise be counted with those of the second.
    sink.clear();
    answer = call("cli_install_node", Json::object(), &sink);
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    expect_install_events(sink, home.node_root(), node.archive.size(), 0);
    EXPECT_EQ(node.server.requests().size(), 2u);
}

TEST(NodeInstall, ZipArchiveIsReadToo) {
    CliHome home;
    NodeServer node;
    // The zip is still served under the .tar.xz path, so the format has to be found from the bytes
    // and not from the name.
    node.archive = test::build_archive(test::runtime_entries(), test::ArchiveFormat::Zip);
    node.serve_archive();
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));
    EXPECT_EQ(call("cli_install_node").value(), Json(home.node_root()));
}

std::string install_error(RecordingSink& sink) {
    auto answer = call("cli_install_node", Json::object(), &sink);
    EXPECT_FALSE(answer.ok());
    // The empty text avoids reading an error from a successful answer; the expectation above has
    // already recorded the failure.
    return answer.ok() ? "" : answer.error().text;
}

TEST(NodeInstall, HttpErrorLeavesNoArchive) {
    CliHome home;
    NodeServer node;  // nothing routed: 404
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));
    RecordingSink sink;
    EXPECT_EQ(install_error(sink), "download failed: HTTP 404 Not Found for " + node.url());
    EXPECT_TRUE(sink.events().empty());
    // The folder for the runtime is made even though the request fails, and it stays behind empty
    // of the archive.
    EXPECT_TRUE(is_directory(home.node_root()));
    EXPECT_FALSE(path_exists(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz"));
}

TEST(NodeInstall, ChecksumMismatchDeletesTheDownloadBeforeUnpacking) {
    CliHome home;
    NodeServer node;
    node.serve_archive();
    DistSettings settings(node.server.url(), std::string(64, '0'));
    RecordingSink sink;
    const std::string error = install_error(sink);
    EXPECT_EQ(error.rfind("checksum mismatch for " + node.url() + ": expected SHA-256 " +
                              std::string(64, '0') + ", got " + test::sha256_hex(node.archive),
                          0),
              0u)
        << error;
    // An extraction line among the events would mean that unpacking had begun before the digest
    // was compared.
    for (const std::string& name : names(sink))
        EXPECT_EQ(name, "node-install:progress");
    EXPECT_FALSE(path_exists(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz"));
    EXPECT_FALSE(path_exists(home.runtime_dir()));
}

TEST(NodeInstall, BodyCutShortFailsAndTheNextInstallStartsOver) {
    CliHome home;
    NodeServer node;
    HttpReply cut;
    cut.body = node.archive;
    // Half of the body arrives and then the connection ends, so the failure belongs to the stream
    // and the digest is not reached.
    cut.cut_after = node.archive.size() / 2;
    node.serve(cut);
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));
    RecordingSink sink;
    const std::string error = install_error(sink);
    EXPECT_EQ(error.rfind("download stream: ", 0), 0u) << error;
    // A broken stream leaves its partial file in place, unlike a checksum mismatch or a cancel,
    // which delete it.
    EXPECT_EQ(test::read_file(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz").size(),
              node.archive.size() / 2);

    // The leftover half must be overwritten. Appending to it or keeping it would give a different
    // digest and fail this second install.
    node.serve_archive();
    EXPECT_EQ(call("cli_install_node").value(), Json(home.node_root()));
}

TEST(NodeInstall, UnpackedArchiveWithoutRuntimeFailsTheNpmCheck) {
    CliHome home;
    NodeServer node;
    // The digest matches and the archive unpacks, but its top folder carries another version. The
    // npm expected under the v22.13.0 folder is therefore absent, and the failure comes from the
    // last step.
    node.archive = test::build_archive(test::runtime_entries("node-v20.0.0-linux-x64"));
    node.serve_archive();
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));
    RecordingSink sink;
    EXPECT_EQ(install_error(sink),
              "Node downloaded and extracted, but couldn't run `npm --version`. Try the manual "
              "install.");
    EXPECT_FALSE(path_exists(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz"));
    EXPECT_EQ(sink.count("node-installed"), 0u);
}

TEST(NodeInstall, HostileOrBrokenArchiveStopsWithTheArchiveDeleted) {
    // The digest is taken from these same bytes, so both cases pass the checksum and fail later.
    // The prefix tells where: "open zip: " when the bytes cannot be opened as an archive, "unzip:
    // " when an entry cannot be unpacked.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {test::build_archive(
             {{"node-v22.13.0-linux-x64/../../escaped", test::FixtureEntry::File, "x"}}),
         "unzip: "},
        {"definitely not an archive", "open zip: "},
    };
    for (const auto& [bytes, prefix] : cases) {
        CliHome home;
        NodeServer node;
        node.archive = bytes;
        node.serve_archive();
        DistSettings settings(node.server.url(), test::sha256_hex(node.archive));
        RecordingSink sink;
        const std::string error = install_error(sink);
        EXPECT_EQ(error.rfind(prefix, 0), 0u) << error;
        // The extraction line is sent before the archive is opened, so it appears once even for
        // bytes that are no archive.
        EXPECT_EQ(sink.count("node-install:line"), 1u);
        EXPECT_FALSE(path_exists(home.node_root() + "/node-v22.13.0-linux-x64.tar.xz"));
        EXPECT_FALSE(path_exists(home / "escaped"));
    }
}

TEST(NodeInstall, WithoutHomeFolderFails) {
    ScopedEnv no_home("HOME", "");
    EXPECT_EQ(call("cli_install_node").error().text, "no home directory");
}

TEST(NodeInstall, SecondInstallWhileOneRunsIsRefusedAtOnce) {
    CliHome home;
    // Held by pointer so that the test can destroy the server while the first install is still
    // reading from it.
    auto node = std::make_unique<NodeServer>();
    HttpReply stalled;
    stalled.body = node->archive;
    // The reply stops after 100 bytes with the connection open, which keeps the first install busy
    // for as long as the test needs.
    stalled.stall_after = 100;
    node->serve(stalled);
    DistSettings settings(node->server.url(), test::sha256_hex(node->archive));

    auto first = std::async(std::launch::async, [] { return call("cli_install_node"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The second call may start only once the first has sent its request. Otherwise the second
    // could become the running install and the first the refused one.
    while (node->server.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(node->server.requests().size(), 1u);

    EXPECT_EQ(call("cli_install_node").error().text, kNodeInstallBusyText);
    // Ends the first install's blocked read, so that get() below returns with a stream error.
    node.reset();  // the server goes away mid-body
    const auto outcome = first.get();
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().text.rfind("download stream: ", 0), 0u) << outcome.error().text;
}

// Cancel during the download: the command answers the cancel, no archive is left, nothing was
// unpacked, and the next installation starts again from the beginning.
TEST(NodeInstall, CancelStopsTheDownloadAndLeavesNoArchive) {
    CliHome home;
    NodeServer node;
    HttpReply stalled;
    stalled.body = node.archive;
    stalled.stall_after = 100;
    node.serve(stalled);
    DistSettings settings(node.server.url(), test::sha256_hex(node.archive));

    auto first = std::async(std::launch::async, [] { return call("cli_install_node"); });
    const std::string archive = home.node_root() + "/node-v22.13.0-linux-x64.tar.xz";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the file and not just for the request: the later check that the archive is gone
    // means something only if it was there before.
    while (!path_exists(archive) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(path_exists(archive));
    EXPECT_EQ(call("cli_cancel_node_install").value(), Json(nullptr));
    // Bounds the wait for the cancelled command, so get() is called only once the result is there.
    ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto outcome = first.get();
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().text, kDownloadCancelledText);
    EXPECT_FALSE(path_exists(archive));
    EXPECT_FALSE(path_exists(home.runtime_dir()));

    // Nothing runs now: a cancel is a no-op, and a new installation is not refused.
    EXPECT_EQ(call("cli_cancel_node_install").value(), Json(nullptr));
    node.serve_archive();
    EXPECT_EQ(call("cli_install_node").value(), Json(home.node_root()));
}

TEST(Download, StalledConnectionIsAbandoned) {
    test::TempDir dir;
    HttpServer server;
    HttpReply stalled;
    stalled.body = std::string(100000, 'x');
    // After 1000 bytes nothing more arrives. That is far below the 100000 bytes a second asked
    // for, so one second of it ends the download, and the message quotes both limits.
    stalled.stall_after = 1000;
    server.route("/a", stalled);
    DownloadLimits limits;
    limits.min_bytes_per_second = 100000;
    limits.stall_seconds = 1;
    const auto result = download_to_file(server.url() + "/a", dir / "a", limits, [](auto&) {});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().text,
              "download stream: less than 100000 bytes a second arrived for 1 seconds");
}

TEST(Download, RequestsThatNeverGetAnAnswer) {
    test::TempDir dir;
    int port = 0;
    {
        HttpServer closed;  // a port that was free a moment ago and now refuses
        port = std::stoi(closed.url().substr(closed.url().rfind(':') + 1));
    }
    struct Case {
        std::string url;
        std::string expected_prefix;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(port) + "/x", "download request failed: "},
        // Plain http to anything but this machine is refused before any connection.
        {"http://nodejs.example/dist/x",
         "download request failed: refusing http address http://nodejs.example/dist/x"},
        {"ftp://127.0.0.1/x", "download request failed: refusing ftp address"},
    };
    for (const Case& c : cases) {
        const auto result = download_to_file(c.url, dir / "x", DownloadLimits{}, [](auto&) {});
        ASSERT_FALSE(result.ok()) << c.url;
        EXPECT_EQ(result.error().text.rfind(c.expected_prefix, 0), 0u) << result.error().text;
        // No target file may appear when the request fails before a body arrives, so a caller
        // cannot mistake an empty file for a download.
        EXPECT_FALSE(path_exists(dir / "x"));
    }
}

}  // namespace
}  // namespace vd
