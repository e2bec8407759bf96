/*
 * Drives the commands that wrap the Verdalune command line tool: version, whoami, repository list
 * and clone, login and logout. Shell scripts take the tool's place and leave traces in the home
 * folder, such as their arguments, working folder and process id. The tests compare both the JSON
 * answers and these traces, so they also show how often the tool ran, or that it did not run.
 * Failures are covered in stages: no tool, a tool that cannot be started, one that exits with an
 * error, and one that succeeds without doing its work.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "cli_home.hpp"
#include "common/paths.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using test::call;
using test::CliHome;
using test::FakePath;
using test::json;
using test::read_file;

// A failed command is recorded with its error text and a null value is returned, so the test goes
// on and its comparison fails as well.
Json answer_of(const std::string& name, Json args = Json::object()) {
    auto answer = call(name, std::move(args));
    EXPECT_TRUE(answer.ok()) << name << ": " << (answer.ok() ? "" : answer.error().text);
    return answer.ok() ? answer.value() : Json();
}

// Counterpart of answer_of. One command is expected to fail with an empty text, so it is the
// expectation here, and not the returned "", that tells failure from success.
std::string error_of(const std::string& name, Json args = Json::object()) {
    auto answer = call(name, std::move(args));
    EXPECT_FALSE(answer.ok()) << name << " answered " << (answer.ok() ? answer->dump() : "");
    return answer.ok() ? "" : answer.error().text;
}

// Waits up to five seconds for `condition`.
template <class Condition>
bool eventually(Condition condition) {
    // The steady clock keeps the limit right when the system time is changed. The condition is
    // tried before the deadline is looked at, so one that already holds returns without sleeping.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// A tool that logs its arguments and working folder, then acts by its first arguments.
constexpr const char* kTool = R"sh(
printf '%s\n' "$*" >> "$HOME/tool-args"
pwd > "$HOME/tool-cwd"
case "$1" in
  --version) echo "verdalune CLI 0.9.5 (build 7f3a)" ;;
  whoami)
    if [ -e "$HOME/signed-out" ]; then echo "Not logged in. Run verdalune login." >&2; exit 1; fi
    printf 'Signed in\n  Handle: @@alice\nEmail: alice@example.org\nOrgs: acme,,beta\n' ;;
  logout) : > "$HOME/signed-out" ;;
  repo)
    if [ "$2" = list ]; then printf 'Tip: try --json\n[{"tolvash_repo_id":"acme/docs","project_id":"p1","name":"Docs","folder":"docs"}]\n'; fi
    if [ "$2" = clone ]; then /bin/mkdir "${3##*/}"; fi ;;
esac
)sh";

TEST(ToolCommands, WithoutTheToolEachCommandSaysSo) {
    CliHome home;
    FakePath path;
    test::TempDir parent;
    EXPECT_EQ(answer_of("cli_whoami"), json(R"({"status":"not_installed"})"));
    EXPECT_EQ(answer_of("cli_version"), Json(nullptr));
    EXPECT_EQ(error_of("cli_repo_list"), "Verdalune CLI not installed");
    EXPECT_EQ(error_of("cli_repo_clone", {{"repoId", "acme/docs"}, {"parentDir", parent.path()}}),
              "Verdalune CLI not installed");
    // Logout passes on the system's reason for the failed start, while the list, clone and login
    // commands turn the same missing program into their "not installed" texts.
    EXPECT_EQ(error_of("cli_logout"), "logout failed: No such file or directory (os error 2)");
    EXPECT_EQ(error_of("cli_login"),
              "Verdalune CLI not installed \u2014 install from https://verdalune.cloud");
}

TEST(ToolCommands, InstalledToolRunsWithThePrivateRuntimeFirstOnPath) {
    CliHome home;
    FakePath path;
    home.install_runtime("exit 0");
    home.install_tool(kTool);

    EXPECT_EQ(answer_of("cli_version"), Json("0.9.5"));
    // The script prints "@@alice" and "acme,,beta": the leading at signs are removed and the empty
    // organisation is dropped.
    EXPECT_EQ(
        answer_of("cli_whoami"),
        json(
            R"({"status":"logged_in","handle":"alice","email":"alice@example.org","orgs":["acme","beta"]})"));
    // The script prints a tip line before the array, which must be skipped.
    EXPECT_EQ(
        answer_of("cli_repo_list"),
        json(
            R"([{"tolvash_repo_id":"acme/docs","project_id":"p1","name":"Docs","folder":"docs"}])"));
    // logout answers the state whoami reports right after it.
    EXPECT_EQ(answer_of("cli_logout"), json(R"({"status":"logged_out"})"));
    // Four commands give five runs, since logout is followed by a whoami of its own. The marker
    // file written by logout makes that last whoami exit with 1, which is read as logged out.
    EXPECT_EQ(read_file(home / "tool-args"),
              "--version\nwhoami\nrepo list --json --limit 200\nlogout\nwhoami\n");
}

TEST(ToolCommands, BareProgramOnPathIsUsedWithoutAnInstalledTool) {
    CliHome home;
    FakePath path;
    path.add("verdalune", "echo 'verdalune 1.2.3'");
    EXPECT_EQ(answer_of("cli_version"), Json("1.2.3"));
}

TEST(ToolCommands, FailedRunsAnswerTheToolsTrimmedErrorOrAFallback) {
    CliHome home;
    FakePath path;
    home.install_runtime("exit 0");
    test::TempDir parent;
    const Json clone_args = {{"repoId", "acme/docs"}, {"parentDir", parent.path()}};

    // Exit code 2 with text on standard output only. That text is not taken as an error message,
    // so the list and clone commands use their fixed texts and logout answers an empty one.
    home.install_tool("echo 'some output'; exit 2");
    EXPECT_EQ(answer_of("cli_version"), Json(nullptr));
    EXPECT_EQ(answer_of("cli_whoami"), json(R"({"status":"logged_out"})"));
    EXPECT_EQ(error_of("cli_logout"), "");
    EXPECT_EQ(error_of("cli_repo_list"), "repo list failed");
    EXPECT_EQ(error_of("cli_repo_clone", clone_args), "clone failed");

    // Now standard error has text, which replaces the fallbacks once the spaces around it are
    // trimmed.
    home.install_tool("printf '  not allowed: quota  \\n' >&2; exit 1");
    EXPECT_EQ(error_of("cli_logout"), "not allowed: quota");
    EXPECT_EQ(error_of("cli_repo_list"), "not allowed: quota");
    EXPECT_EQ(error_of("cli_repo_clone", clone_args), "not allowed: quota");

    // Started, but not runnable: another start failure than a missing program.
    ::chmod(home.tool_path().c_str(), 0644);
    // A failed start must not be read as logged out, although a failed run is.
    EXPECT_EQ(
        answer_of("cli_whoami"),
        json(R"j({"status":"error","message":"spawn failed: Permission denied (os error 13)"})j"));
    EXPECT_EQ(error_of("cli_repo_list"), "repo list failed: Permission denied (os error 13)");
    EXPECT_EQ(error_of("cli_repo_clone", clone_args),
              "clone failed: Permission denied (os error 13)");
    EXPECT_EQ(error_of("cli_login"), "Failed to start sign-in: Permission denied (os error 13)");
}

TEST(RepoClone, AnswersTheClonedFolderInsideTheParent) {
    CliHome home;
    FakePath path;
    home.install_runtime("exit 0");
    home.install_tool(kTool);
    test::TempDir parent;
    // The folder name is the last part of the id, so "acme/docs" gives "docs", and an id without a
    // slash is used whole. The script creates that folder relative to its working folder, so
    // success also depends on the tool being started inside the parent.
    for (const char* id : {"acme/docs", "handbook"}) {
        const std::string name = std::filesystem::path(id).filename();
        EXPECT_EQ(answer_of("cli_repo_clone", {{"repoId", id}, {"parentDir", parent.path()}}),
                  Json(parent.path() + "/" + name));
        EXPECT_EQ(read_file(home / "tool-cwd"), parent.path() + "\n");
    }
    EXPECT_EQ(read_file(home / "tool-args"), "repo clone acme/docs\nrepo clone handbook\n");
}

TEST(RepoClone, RefusesBeforeRunningTheTool) {
    CliHome home;
    FakePath path;
    home.install_runtime("exit 0");
    home.install_tool(kTool);
    test::TempDir parent;
    test::write_file(parent / "a-file", "");

    // These ids have no usable last part, would point at the parent or above it, hold a separator
    // or colon, or would be read as an option by the tool. The length 8 keeps the NUL in the last
    // one: six characters, the NUL and "y".
    const std::string ids[] = {"acme/",     "acme/.",   "acme/..",
                               "acme/a\\b", "acme/c:d", "-rf",
                               "--help",    "",         std::string("acme/x\0y", 8)};
    for (const std::string& id : ids) {
        EXPECT_EQ(error_of("cli_repo_clone", {{"repoId", id}, {"parentDir", parent.path()}}),
                  "malformed repo id: " + id);
    }
    // A plain file is refused with the same text as a missing folder, so it is not enough that the
    // path exists.
    for (const std::string& dir : {parent / "a-file", parent / "missing"}) {
        EXPECT_EQ(error_of("cli_repo_clone", {{"repoId", "acme/docs"}, {"parentDir", dir}}),
                  "Target folder doesn't exist: " + dir);
    }
    // A folder text with a NUL is refused before anything looks at it.
    EXPECT_EQ(error_of("cli_repo_clone", {{"repoId", "acme/docs"},
                                          {"parentDir", parent.path() + std::string("\0x", 2)}}),
              "invalid args `parentDir` for command `cli_repo_clone`: the path holds a NUL "
              "character, which no file or folder name can contain");
    // The script logs its arguments on each start, so a missing log proves that none of the
    // refusals above came after a run.
    EXPECT_FALSE(path_exists(home / "tool-args"));
}

TEST(RepoClone, ToolThatSucceedsWithoutTheFolderIsReported) {
    CliHome home;
    FakePath path;
    home.install_runtime("exit 0");
    // Exits with 0 but creates nothing, so the exit code alone cannot be taken as proof of a
    // clone.
    home.install_tool("echo cloned");
    test::TempDir parent;
    EXPECT_EQ(error_of("cli_repo_clone", {{"repoId", "acme/docs"}, {"parentDir", parent.path()}}),
              "Clone succeeded but " + parent.path() + "/docs not found \u2014 check CLI output");
}

TEST(Login, StartsTheToolDetachedWithNullStreamsAndReapsIt) {
    CliHome home;
    // The script calls readlink and sleep by bare name, so the system folders have to stay on
    // PATH.
    FakePath path(":/bin:/usr/bin");
    home.install_runtime("exit 0");
    // Inside $(...) the variable $$ still names the main shell, so the links show the tool's own
    // streams and not the pipe of the substitution. Files are written under a temporary name and
    // then moved, so a reader cannot find one half written. The pid file comes last: once it
    // exists, the streams file is complete.
    home.install_tool(R"sh(
streams=$(readlink /proc/$$/fd/0 /proc/$$/fd/1 /proc/$$/fd/2)
printf '%s\n' "$streams" > "$HOME/streams.tmp"
/bin/mv "$HOME/streams.tmp" "$HOME/streams"
echo $$ > "$HOME/pid.tmp"; /bin/mv "$HOME/pid.tmp" "$HOME/pid"
while [ ! -e "$HOME/release" ]; do sleep 0.02; done
)sh");
    // The answer comes while the tool still waits for the release file.
    EXPECT_EQ(answer_of("cli_login"), Json(nullptr));
    ASSERT_TRUE(eventually([&] { return path_exists(home / "pid"); }));
    // Going through a number drops the line break that echo added, which would otherwise end up in
    // the /proc path.
    const std::string pid = std::to_string(std::stoi(read_file(home / "pid")));
    EXPECT_TRUE(path_exists("/proc/" + pid));
    EXPECT_EQ(read_file(home / "streams"), "/dev/null\n/dev/null\n/dev/null\n");

    test::write_file(home / "release", "");
    // An ended process keeps its /proc entry until its parent has waited for it. The entry going
    // away therefore shows both that the tool ended and that it was reaped.
    EXPECT_TRUE(eventually([&] { return !path_exists("/proc/" + pid); }))
        << "the ended tool was left as a zombie";
}

}  // namespace
}  // namespace vd
