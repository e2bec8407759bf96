/*
 * Tests the cli_install command against fake npm and node scripts in a throw-away home folder.
 * HOME and PATH are changed for each test's scope, so what the command finds is what the test put
 * there. The fake npm leaves notes in files under HOME and prints lines, and a RecordingSink
 * gathers the events the command sends for them. The tests then compare the answer, the notes and
 * the order of the events.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "cli/cli_install.hpp"
#include "cli_home.hpp"
#include "common/paths.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using test::call;
using test::CliHome;
using test::FakePath;
using test::read_file;
using test::RecordingSink;

using Event = std::pair<std::string, Json>;

// Keeps the order of arrival and leaves out the closing "cli-installed" event.
std::vector<Event> line_events(const RecordingSink& sink) {
    std::vector<Event> out;
    for (const auto& event : sink.events()) {
        if (event.first == "cli-install:line")
            out.push_back(event);
    }
    return out;
}

Event line(const std::string& text) {
    return {"cli-install:line", Json(text)};
}

TEST(CliInstall, RunsNpmInThePrefixAndForwardsEveryLine) {
    CliHome home;
    // The system folders are added because the scripts call programs such as readlink, which the
    // fake folder lacks.
    FakePath path(":/bin:/usr/bin");
    // The script prints the awkward cases: a CRLF ending, an empty line, the invalid UTF-8 byte
    // \377, a line of 2500 times 10 characters, a line on stderr, and a last line without a break.
    // They must arrive without the CR, as an empty event, with U+FFFD, in one piece, and without
    // being dropped.
    home.install_runtime(R"sh(
printf '%s\n' "$*" > "$HOME/npm-args"
pwd > "$HOME/npm-cwd"
streams=$(readlink /proc/$$/fd/0)
printf '%s\n' "$streams" > "$HOME/npm-stdin"
printf 'added 1 package\r\n\nbad \377 byte\n'
i=0; long=''; while [ $i -lt 2500 ]; do long="${long}0123456789"; i=$((i+1)); done
printf '%s\n' "$long"
printf 'npm warn deprecated\n' >&2
printf 'done without break'
)sh");
    RecordingSink sink;
    auto answer = call("cli_install", Json::object(), &sink);
    ASSERT_TRUE(answer.ok()) << answer.error().text;
    const std::string prefix = home.cli_prefix();
    EXPECT_EQ(answer.value(), Json(prefix));

    EXPECT_EQ(
        read_file(home / "npm-args"),
        "install --prefix " + prefix + " @verdalune-labs/cli --foreground-scripts --no-progress\n");
    EXPECT_EQ(read_file(home / "npm-cwd"), prefix + "\n");
    // With /dev/null as its input, npm reads end of file instead of waiting for an answer.
    EXPECT_EQ(read_file(home / "npm-stdin"), "/dev/null\n");

    auto lines = line_events(sink);
    const Event warning = line("npm warn deprecated");
    // stderr is a separate stream, so its line may arrive anywhere among the others. It is
    // counted, taken out, and the rest compared in order. The assertion also guards the erase,
    // which must not be given the end iterator.
    ASSERT_EQ(std::count(lines.begin(), lines.end(), warning), 1);
    lines.erase(std::find(lines.begin(), lines.end(), warning));
    std::string long_line;
    for (int i = 0; i < 2500; ++i)
        long_line += "0123456789";
    // Compared whole without printing the long line on failure.
    EXPECT_TRUE(lines ==
                (std::vector<Event>{line("added 1 package"), line(""), line("bad \uFFFD byte"),
                                    line(long_line), line("done without break")}));
    // "cli-installed" comes last, with the answer's text.
    EXPECT_EQ(sink.events().back(), (Event{"cli-installed", Json(prefix)}));
    EXPECT_EQ(sink.count("cli-installed"), 1u);
}

TEST(CliInstall, FailuresAnswerTheirOwnText) {
    CliHome home;
    // PATH holds just an empty folder, so an npm installed on the machine cannot be found.
    FakePath path;
    RecordingSink sink;

    EXPECT_EQ(call("cli_install", Json::object(), &sink).error().text,
              "npm not found. Install Node.js from https://nodejs.org first.");

    home.install_runtime("echo 'npm error 404 Not Found'; exit 1");
    EXPECT_EQ(call("cli_install", Json::object(), &sink).error().text,
              "npm install exited with status 1");
    // Output printed before the failing exit is still forwarded. A single event also shows that
    // the call without npm sent no line.
    EXPECT_EQ(line_events(sink), std::vector<Event>{line("npm error 404 Not Found")});

    ::chmod((home.runtime_bin() + "/npm").c_str(), 0644);
    EXPECT_EQ(call("cli_install", Json::object(), &sink).error().text,
              "npm spawn failed: Permission denied (os error 13)");
    EXPECT_EQ(sink.count("cli-installed"), 0u);
}

TEST(CliInstall, PrefixThatCannotBeCreated) {
    CliHome home;
    // A regular file stands where the prefix folder should go. Only the start of the message and
    // its error number suffix are checked, not which system error it was.
    test::write_file(home.cli_prefix(), "a file in the way");
    const std::string error = call("cli_install").error().text;
    EXPECT_EQ(error.rfind("create install dir " + home.cli_prefix() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find("(os error "), std::string::npos) << error;
}

TEST(CliInstall, WithoutHomeFolderFails) {
    // An empty HOME counts as having no home folder.
    test::ScopedEnv no_home("HOME", "");
    EXPECT_EQ(call("cli_install").error().text, "no home directory");
}

TEST(CliInstall, SecondInstallWhileOneRunsIsRefusedAtOnce) {
    CliHome home;
    FakePath path(":/bin:/usr/bin");
    // The script reports its start through one file and runs until another appears, so the second
    // call is certain to meet a running install.
    home.install_runtime(R"sh(
: > "$HOME/started"
while [ ! -e "$HOME/release" ]; do sleep 0.02; done
echo installed
)sh");
    auto first = std::async(std::launch::async, [] { return call("cli_install"); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!path_exists(home / "started") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(path_exists(home / "started"));

    // The release file does not exist yet, so a call that queued behind the first instead of
    // refusing would never return.
    EXPECT_EQ(call("cli_install").error().text, kCliInstallBusyText);
    // The file stays in place, so the script of the last call leaves its loop at once.
    test::write_file(home / "release", "");
    EXPECT_EQ(first.get().value(), Json(home.cli_prefix()));
    // Once the first has answered, the next one runs.
    EXPECT_EQ(call("cli_install").value(), Json(home.cli_prefix()));
}

}  // namespace
}  // namespace vd
