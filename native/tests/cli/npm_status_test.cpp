/*
 * Checks which npm is run, with which PATH, and how its result becomes a status answer. The
 * private runtime's npm is preferred and called by its full path; without it the plain name npm is
 * looked up on the inherited PATH. The fake npm scripts write the PATH they were given to a file
 * in the home folder, so the tests can compare what the child process really saw. The last tests
 * cover runs that fail and a program that cannot be started.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "cli/npm.hpp"
#include "cli_home.hpp"
#include "node_install/user_paths.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using test::call;
using test::CliHome;
using test::FakePath;
using test::json;
using test::read_file;

Json npm_status_answer() {
    auto answer = call("cli_npm_status");
    EXPECT_TRUE(answer.ok());
    // A null value makes the caller's comparison fail, where reading the value of a failed answer
    // would not be valid.
    return answer.ok() ? answer.value() : Json();
}

TEST(SearchPath, RuntimeFirstAndNoEmptyEntries) {
    struct Case {
        const char* inherited;
        const char* expected;
    };
    const Case cases[] = {
        {"", "/rt/bin"},
        {"/usr/bin:/bin", "/rt/bin:/usr/bin:/bin"},
        // An empty entry means the current folder: a planted ./node would run.
        {":/usr/bin::/bin:", "/rt/bin:/usr/bin:/bin"},
        {"::", "/rt/bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search_path_with_first("/rt/bin", c.inherited), c.expected) << c.inherited;
}

TEST(SearchPath, RuntimeBelowAFolderWithAColonKeepsTheInheritedPath) {
    test::TempDir base;
    // PATH has no way to escape a colon, so this bin folder would be read as two entries, one
    // ending in "odd" and one starting with "home". PATH is therefore left alone, while npm is
    // still called by its full path.
    const std::string home = base / "odd:home";
    test::ScopedEnv home_env("HOME", home.c_str());
    const std::string bin = home + "/.verdalune/node/node-v22.13.0-linux-x64/bin";
    test::write_script(bin + "/npm", "#!/bin/sh\necho 1.0.0\n");
    const ProcessSpec spec = npm_command();
    EXPECT_EQ(spec.program, bin + "/npm");
    EXPECT_TRUE(spec.env.empty());
}

TEST(NpmStatus, WithoutRuntimeOrNpmOnPathIsNotInstalled) {
    CliHome home;
    FakePath path;
    EXPECT_EQ(npm_status_answer(), json(R"({"status":"not_installed"})"));
}

TEST(NpmStatus, WithoutUsableRuntimeTheInheritedNpmRunsWithPathUnchanged) {
    CliHome home;
    FakePath path(":/bin");
    // Writes PATH without a line break, so the file can be compared with the expected text as it
    // is.
    path.add("npm", "printf '%s' \"$PATH\" > \"$HOME/path-seen\"; echo 9.8.7");

    // No runtime at all; a runtime folder without bin/npm; a file where the folder should be.
    const auto no_runtime = [] {};
    const auto runtime_without_npm = [&] { test::make_dirs(home.runtime_bin()); };
    const auto runtime_is_a_file = [&] { test::write_file(home.runtime_dir(), "not a folder"); };
    for (const auto& setup :
         {std::function<void()>(no_runtime), std::function<void()>(runtime_without_npm),
          std::function<void()>(runtime_is_a_file)}) {
        // Clears what the previous case made: a runtime folder left by the second would stand in
        // the way of the file the third writes.
        std::filesystem::remove_all(home / ".verdalune");
        setup();
        EXPECT_EQ(npm_command().program, "npm");
        EXPECT_EQ(npm_status_answer(), json(R"({"status":"available","version":"9.8.7"})"));
        // The runtime's bin folder must not have been added, even where that folder exists without
        // an npm.
        EXPECT_EQ(read_file(home / "path-seen"), path.dir() + ":/bin");
    }
}

TEST(NpmStatus, PrivateRuntimeRunsByFullPathWithItsBinFirst) {
    CliHome home;
    FakePath path("::/bin:");
    // Also on PATH, so a run that ignored the private runtime would be noticed.
    path.add("npm", "echo wrong-npm");
    // The version is printed with a space on both sides and a carriage return, all of which must
    // be trimmed from the answer.
    home.install_runtime("printf '%s' \"$PATH\" > \"$HOME/path-seen\"; printf ' 10.9.2 \\r\\n'");

    EXPECT_EQ(npm_command().program, home.runtime_bin() + "/npm");
    EXPECT_EQ(npm_status_answer(), json(R"({"status":"available","version":"10.9.2"})"));
    // The inherited value is the fake folder followed by "::/bin:". Its empty entries are dropped
    // once the runtime's folder is put in front, which leaves three entries.
    EXPECT_EQ(read_file(home / "path-seen"), home.runtime_bin() + ":" + path.dir() + ":/bin");
}

TEST(NpmStatus, FailuresAnswerErrorWithTrimmedStandardError) {
    CliHome home;
    FakePath path;
    struct Case {
        const char* body;
        const char* expected;
    };
    // The message comes from standard error alone: "out" on standard output and the exit code 3 do
    // not appear in it. A silent failure gives an empty message.
    const Case cases[] = {
        {"exit 1", R"({"status":"error","message":""})"},
        {"echo out; printf '  npm broke\\n\\n' >&2; exit 3",
         R"({"status":"error","message":"npm broke"})"},
    };
    for (const Case& c : cases) {
        home.install_runtime(c.body);
        EXPECT_EQ(npm_status_answer(), json(c.expected)) << c.body;
    }
}

TEST(NpmStatus, NpmThatCannotBeStartedAnswersSpawnFailure) {
    CliHome home;
    FakePath path;
    // With mode 0644 the file is found but may not be executed. That must be told apart from a
    // missing npm, so the answer is an error with the system's reason and not "not_installed".
    home.install_runtime("echo 1.0.0");
    ::chmod((home.runtime_bin() + "/npm").c_str(), 0644);
    EXPECT_EQ(
        npm_status_answer(),
        json(
            R"j({"status":"error","message":"npm spawn failed: Permission denied (os error 13)"})j"));
}

}  // namespace
}  // namespace vd
