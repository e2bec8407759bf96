/*
 * Drives the updater's check and its download-and-install against a loopback release server, with
 * real minisign signatures and a small file standing as the installed program. The fixture serves
 * a manifest that points at a package on the same server; tests replace one of these routes or a
 * setting and look at the outcome. A successful install must leave the new bytes in place with the
 * old mode. The failure tests that reach the install expect the old bytes and an otherwise empty
 * folder.
 */
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "minisign_keys.hpp"
#include "support/http_server.hpp"
#include "support/temp_dir.hpp"
#include "updater/updater.hpp"

namespace vd {
namespace {

using test::HttpReply;
using test::HttpServer;
using test::MinisignKeys;
using test::TempDir;

// Hidden names are included, so a leftover temporary file shows up. The order is that of
// readdir(), and a folder that cannot be opened gives an empty list.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        ::closedir(d);
    }
    return names;
}

// A release server on loopback with a signed new build, and an installed old one.
class Updates : public ::testing::Test {
  protected:
    MinisignKeys keys;
    HttpServer server;
    TempDir install_dir;
    TempDir work;
    // Must stay declared after install_dir, whose path it is built from.
    std::string program = install_dir / "verdalune-docs";
    // 200015 bytes, which the server sends in 49 pieces of at most 4096, so the download does not
    // fit in one send.
    std::string new_build = std::string(200'000, 'n') + "new build 0.3.9";

    void SetUp() override {
        // Some tests call SetUp() again between cases, so it has to restore everything a case may
        // change: the old program and its mode, the package file, and both routes.
        test::write_file(program, "old build 0.3.8");
        ::chmod(program.c_str(), 0755);
        test::write_file(work / "package", new_build);
        serve_release("0.3.9", keys.sign(work / "package"));
        HttpReply package;
        package.body = new_build;
        server.route("/pkg/verdalune-docs", package);
    }

    // Replaces just the manifest; the package route stays as it was. The URL is built at run time
    // because the port differs from run to run.
    void serve_release(const std::string& version, const std::string& signature) {
        Json manifest{
            {"version", version},
            {"notes", "Faster start."},
            {"platforms",
             {{"linux-x86_64",
               {{"url", server.url() + "/pkg/verdalune-docs"}, {"signature", signature}}}}}};
        HttpReply reply;
        reply.body = manifest.dump();
        server.route("/latest.json", reply);
    }

    UpdaterConfig config() const {
        UpdaterConfig c;
        c.endpoint = server.url() + "/latest.json";
        c.public_key = keys.public_key_file();
        c.current_version = "0.3.8";
        c.program_path = program;
        // The server speaks plain http, which the updater refuses without this flag.
        c.allow_loopback_http = true;
        return c;
    }

    // Runs both halves as a caller would: check, then install the offer. A missing offer is
    // recorded as a test failure and also returned as an error, so the optional is not
    // dereferenced when empty.
    Status install(std::vector<UpdateProgress>* seen = nullptr) {
        auto offer = check_for_update(config());
        EXPECT_TRUE(offer && offer->has_value());
        if (!offer || !offer->has_value())
            return fail("no offer");
        return download_and_install(config(), **offer, [&](const UpdateProgress& p) {
            if (seen)
                seen->push_back(p);
        });
    }

    void expect_old_program_untouched() {
        EXPECT_EQ(test::read_file(program), "old build 0.3.8");
        // Comparing the whole listing also catches a partial download left beside the program.
        EXPECT_EQ(entries(install_dir.path()), std::vector<std::string>{"verdalune-docs"});
    }
};

TEST_F(Updates, OffersOnlyANewerVersion) {
    struct Case {
        const char* offered;
        bool newer;
    };
    // The installed version is 0.3.8. A pre-release sorts below its own release, so 0.3.8-rc.1 is
    // not offered, while 0.4.0-beta.1 is, since its minor number is already higher.
    for (const Case& c : {Case{"0.3.9", true}, Case{"0.3.8", false}, Case{"0.3.7", false},
                          Case{"0.4.0-beta.1", true}, Case{"0.3.8-rc.1", false}}) {
        // This text is no usable signature, yet an offer is expected: the check compares versions,
        // and verification belongs to the install.
        serve_release(c.offered, "untrusted comment: x\n");
        auto offer = check_for_update(config());
        ASSERT_TRUE(offer) << offer.error().text;
        EXPECT_EQ(offer->has_value(), c.newer) << c.offered;
    }
    serve_release("0.3.9", "untrusted comment: x\n");
    auto offer = check_for_update(config());
    ASSERT_TRUE(offer && offer->has_value());
    // The manifest has no pub_date, which must come out as a null date rather than a missing key.
    EXPECT_EQ(
        offer_json(**offer, "0.3.8"),
        Json::parse(
            R"({"version":"0.3.9","currentVersion":"0.3.8","date":null,"body":"Faster start."})"));
}

TEST_F(Updates, InstallsTheVerifiedBuildInPlaceAndReportsProgress) {
    std::vector<UpdateProgress> seen;
    Status done = install(&seen);
    ASSERT_TRUE(done) << done.error().text;
    EXPECT_EQ(test::read_file(program), new_build);
    struct stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    // The mode must match the 0755 given to the old program, or the updated one could not be
    // started.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_EQ(entries(install_dir.path()), std::vector<std::string>{"verdalune-docs"});

    // At least Started, one Progress and Finished. Started carries the total size and each
    // Progress the size of its own piece, so the pieces must add up to 200015.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().kind, UpdateProgress::Started);
    EXPECT_EQ(seen.front().value, new_build.size());
    EXPECT_EQ(seen.back().kind, UpdateProgress::Finished);
    std::uint64_t sum = 0;
    for (const UpdateProgress& p : seen) {
        if (p.kind == UpdateProgress::Progress)
            sum += p.value;
    }
    EXPECT_EQ(sum, new_build.size());
}

TEST_F(Updates, LeavesTheProgramWholeWhenAnythingFails) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string error_start;
    };
    // Errors are matched by their start, because the rest can vary: the key pair is new in each
    // run and the URL holds the port.
    const std::vector<Case> cases = {
        {"a tampered package",
         [&] {
             HttpReply tampered;
             tampered.body = new_build + "!";
             server.route("/pkg/verdalune-docs", tampered);
         },
         "The update was refused: the signature does not match the package"},
        {"a package signed with another key",
         [&] {
             // The package bytes are unchanged, so the key is the sole difference.
             MinisignKeys other;
             serve_release("0.3.9", other.sign(work / "package"));
         },
         "The update was refused: the package was signed with key "},
        {"a download cut short",
         [&] {
             HttpReply cut;
             cut.body = new_build;
             // The reply still announces 200015 bytes, so the client sees the stream end early
             // instead of taking 1000 bytes as the whole package.
             cut.cut_after = 1000;
             server.route("/pkg/verdalune-docs", cut);
         },
         "Could not download the update: download stream: "},
        {"a missing package",
         [&] {
             server.route("/pkg/verdalune-docs", HttpReply{404, "Not Found", "", true, {}, {}, {}});
         },
         "Could not download the update: download failed: HTTP 404 Not Found for "},
    };
    for (const Case& c : cases) {
        // Clears the previous case's routes, so that each case fails for its own reason.
        SetUp();
        c.arrange();
        Status done = install();
        ASSERT_FALSE(done) << c.what;
        EXPECT_TRUE(done.error().text.starts_with(c.error_start))
            << c.what << ": " << done.error().text;
        expect_old_program_untouched();
    }
}

// A package that trickles after its first part: the floor ends it, or the user's cancel does
// before the floor would; either way the program stays as it was with nothing beside it, and the
// same offer installs afterwards.
TEST_F(Updates, ATrickleEndsAtTheFloorOrAtACancelAndTheProgramStaysWhole) {
    struct Case {
        const char* what;
        bool cancel;
        std::string error;
    };
    const Case cases[] = {
        {"the floor", false,
         "Could not download the update: download stream: less than 10 KB a second arrived for 1 "
         "seconds"},
        {"a cancel", true, kDownloadCancelledText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        HttpReply trickle;
        trickle.body = new_build;
        // The first 100000 bytes arrive at full speed, then one byte every 250 ms. That is 4 bytes
        // a second, far below the floor, and the remaining 100015 would take almost seven hours.
        trickle.stall_after = 100'000;
        trickle.trickle_ms = 250;
        server.route("/pkg/verdalune-docs", trickle);
        UpdaterConfig settings = config();
        // In the cancel case the floor is far beyond the 30 second wait below, so it cannot be
        // what ends the download.
        settings.stall_seconds = c.cancel ? 600 : 1;
        auto cancel = std::make_shared<std::atomic<bool>>(false);
        settings.cancel = cancel;
        auto offer = check_for_update(settings);
        ASSERT_TRUE(offer && offer->has_value());
        // Atomic, because the download adds to it in another thread while the loop below reads it.
        std::atomic<std::uint64_t> received{0};
        auto done = std::async(std::launch::async, [&] {
            return download_and_install(settings, **offer, [&](const UpdateProgress& p) {
                if (p.kind == UpdateProgress::Progress)
                    received += p.value;
            });
        });
        if (c.cancel) {
            // Cancels once the fast part has arrived, so the cancel meets a download in progress.
            // The deadline keeps the loop finite if the bytes do not come.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (received < 100'000 && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            cancel->store(true);
        }
        ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        const Status result = done.get();
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().text, c.error);
        expect_old_program_untouched();
    }
    // Restores the normal package route and shows that neither ending blocks a later install.
    SetUp();
    ASSERT_TRUE(install());
    EXPECT_EQ(test::read_file(program), new_build);
}

TEST_F(Updates, RefusesPlainHttpOutsideDrivenRuns) {
    UpdaterConfig c = config();
    c.allow_loopback_http = false;
    auto offer = check_for_update(c);
    ASSERT_FALSE(offer);
    EXPECT_NE(offer.error().text.find("only https is allowed"), std::string::npos)
        << offer.error().text;
}

TEST_F(Updates, NamesAnUnwritableFolder) {
    // Root bypasses the permission bits, so the folder would not be unwritable for it.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder";
    ::chmod(install_dir.path().c_str(), 0555);
    // The result is kept and the mode put back before the first ASSERT, which returns from the
    // test at once when it fails.
    Status done = install();
    ::chmod(install_dir.path().c_str(), 0755);
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().text,
              "Cannot install the update: " + install_dir.path() + " is not writable");
    expect_old_program_untouched();
}

}  // namespace
}  // namespace vd
