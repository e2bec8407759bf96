/*
 * Pins down the exact git command lines behind the git commands, without a real repository. A
 * shell script named git stands first on PATH and appends its arguments and some environment
 * variables to a log; runs() calls one command and returns that log line by line. The table then
 * compares the runs in order, so an added, dropped or reordered git call fails as well. The
 * script's few fixed answers steer the commands that depend on earlier output.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <sstream>

#include "support/commands.hpp"
#include "support/git_env.hpp"

namespace vd {
namespace {

using test::call;
using test::json;
using test::ScopedEnv;
using test::TempDir;

// A stand-in git on PATH that logs each run as "[arg][arg]... literal=<GIT_LITERAL_PATHSPECS>"
// and its environment, answers "origin/main" for the upstream and reports staged changes.
class FakeGit : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    TempDir tmp;
    std::string log = tmp / "runs.log";
    // Pointers, so that SetUp can write the script before PATH names its folder.
    std::unique_ptr<ScopedEnv> path, log_env, leaked_dir, locale;

    void SetUp() override {
        // ${GIT_DIR-unset} prints "unset" only if the variable is missing, so an empty GIT_DIR
        // would show up too. Exit code 1 from "diff --cached --quiet" is git's way of saying that
        // something is staged, without which a commit would have nothing to do.
        test::write_file(tmp / "bin/git",
                         "#!/bin/sh\n"
                         "line=''\n"
                         "for a in \"$@\"; do line=\"$line[$a]\"; done\n"
                         "printf '%s literal=%s env=%s,%s,%s\\n' \"$line\" "
                         "\"${GIT_LITERAL_PATHSPECS-}\" \"$LC_ALL\" \"$GIT_TERMINAL_PROMPT\" "
                         "\"${GIT_DIR-unset}\" >> \"$FAKE_GIT_LOG\"\n"
                         "case \"$*\" in *@{upstream}*) echo origin/main ;; esac\n"
                         "case \"$*\" in *'diff --cached --quiet'*) exit 1 ;; esac\n"
                         "exit 0\n");
        ::chmod((tmp / "bin/git").c_str(), 0755);
        path = std::make_unique<ScopedEnv>("PATH", (tmp / "bin").c_str());
        log_env = std::make_unique<ScopedEnv>("FAKE_GIT_LOG", log.c_str());
        // This and the German locale are set to be overridden: a leaked GIT_DIR would point git at
        // another repository, and translated messages could not be matched by their text.
        leaked_dir = std::make_unique<ScopedEnv>("GIT_DIR", "/somewhere/else/.git");
        locale = std::make_unique<ScopedEnv>("LC_ALL", "de_DE.UTF-8");
    }

    // The runs of one command, without the environment part.
    std::vector<std::string> runs(const std::string& command, const Json& args) {
        // Emptied before the call, so that the log holds this command's runs alone and exists even
        // if git is not started.
        test::write_file(log, "");
        (void)call(command, args);
        std::vector<std::string> lines;
        std::istringstream in(test::read_file(log));
        for (std::string line; std::getline(in, line);) {
            // Searched from the end, because an argument could hold " env=" as well.
            const size_t env = line.rfind(" env=");
            EXPECT_EQ(line.substr(env), " env=C,0,unset") << line;
            lines.push_back(line.substr(0, env));
        }
        return lines;
    }
};

// The start of runs that mostly look at the repository. They take no optional locks, so they do
// not get in the way of another git, and the two settings keep the user's own configuration from
// starting a file monitor or adding signature lines to the log.
const std::string P =
    "[-C][/p][-c][core.fsmonitor=false][-c][log.showSignature=false]"
    "[--no-optional-locks]";
// The plain start, for runs that change the repository and for some checks between them.
const std::string A = "[-C][/p]";
const std::string kTreeStatus = P + "[status][--porcelain][-z] literal=";
const std::string kUpstream =
    "[rev-parse][--abbrev-ref][--symbolic-full-name][@{upstream}] literal=";
const std::string kStashRef = A + "[rev-parse][--verify][--quiet][refs/stash] literal=";
// Before each run that talks to a remote: whether the user set an ssh command of their own.
const std::string kSshProbe = P + "[config][--get][core.sshCommand] literal=";
// A run that talks to a remote gives up a stalled transfer.
const std::string N = "[-c][http.lowSpeedLimit=1000][-c][http.lowSpeedTime=60]";
const std::string kDocs = "[:(literal).project/docs]";

// Our temporary files (".<name>.<16 hex>.tmp") anywhere below the project, kept out.
std::string temporaries_excluded() {
    // A glob has no repeat count, so the class for one hex digit is written out 16 times. The "?"
    // asks for at least one character of a name after the first dot.
    std::string hex;
    for (int i = 0; i < 16; ++i)
        hex += "[0-9a-f]";
    return "[:(exclude,glob)**/.?*." + hex + ".tmp]";
}
const std::string X = temporaries_excluded();

// One command with its arguments as JSON text, and the runs it must start, in order.
struct ArgvCase {
    const char* command;
    const char* args;
    std::vector<std::string> runs;
};

// Paths are kept from acting as patterns in two ways. Where only plain paths are passed,
// GIT_LITERAL_PATHSPECS=1 covers the whole run. Where the exclusion of temporary files is passed
// too, that variable would turn the exclusion into a plain name, so it stays unset and each path
// carries ":(literal)" instead. "-f" and ":/x" thus stay file names.
TEST_F(FakeGit, ExactCommandLinesAndACleanEnvironment) {
    const ArgvCase cases[] = {
        {"git_status",
         R"({"projectRoot":"/p"})",
         {P + "[status][--porcelain=v1][-z][-uall][--][.project/docs] literal=1"}},
        {"git_sync_status",
         R"({"projectRoot":"/p","fetch":true})",
         {P + "[rev-parse][--abbrev-ref][HEAD] literal=", kSshProbe,
          P + N + "[fetch][--quiet] literal=", P + kUpstream,
          P + "[rev-list][--count][origin/main..HEAD][--][.project/docs] literal=1",
          P + "[rev-list][--count][HEAD..origin/main][--][.project/docs] literal=1"}},
        {"git_merge_state",
         R"({"projectRoot":"/p"})",
         {P + "[rev-parse][--git-path][MERGE_HEAD] literal="}},
        {"git_log",
         R"({"projectRoot":"/p","relPath":"a b/*.md","limit":3})",
         {P + "[log][-z][--pretty=format:%H%x00%h%x00%an%x00%aI%x00%s][-n3][--]"
              "[.project/docs/a b/*.md] literal=1"}},
        {"git_last_commit",
         R"({"projectRoot":"/p"})",
         {P + "[log][-z][--pretty=format:%H%x00%h%x00%an%x00%aI%x00%s][-n1] literal=1"}},
        {"git_commit",
         R"({"projectRoot":"/p","message":" Fix: \"x\" "})",
         {A + "[add][--update][--]" + kDocs + " literal=",
          A + "[add][--]" + kDocs + X + " literal=", A + "[diff][--cached][--quiet] literal=",
          A + "[commit][-m][ Fix: \"x\" ] literal=", A + "[rev-parse][--short][HEAD] literal="}},
        {"git_commit_merge",
         R"({"projectRoot":"/p"})",
         {P + "[rev-parse][--git-path][MERGE_HEAD] literal=",
          A + "[diff][--cached][--quiet] literal=", A + "[commit][--no-edit] literal=",
          A + "[rev-parse][--short][HEAD] literal="}},
        {"git_add",
         R"({"projectRoot":"/p","paths":["a b.md","-f",":/x"]})",
         {A + "[add][--][:(literal)a b.md][:(literal)-f][:(literal):/x]" + X + " literal="}},
        {"git_push", R"({"projectRoot":"/p"})", {kSshProbe, A + N + "[push] literal="}},
        {"git_pull",
         R"({"projectRoot":"/p"})",
         {kTreeStatus, kSshProbe, A + N + "[pull][--ff-only] literal="}},
        {"git_stash_push",
         R"({"projectRoot":"/p","paths":["x y"],"message":"  "})",
         {kStashRef, A + "[stash][push][--include-untracked][--][:(literal)x y]" + X + " literal=",
          kStashRef}},
        {"git_stash_push",
         R"({"projectRoot":"/p","paths":[],"message":"held"})",
         {kStashRef,
          A + "[stash][push][--include-untracked][-m][held][--]" + X + " literal=", kStashRef}},
        {"git_stash_pop", R"({"projectRoot":"/p"})", {A + "[stash][pop] literal="}},
        {"git_reset_to_remote",
         R"({"projectRoot":"/p"})",
         {kSshProbe, A + N + "[fetch][--quiet] literal=", A + kUpstream, kTreeStatus,
          // The fake names no MERGE_HEAD, so there is no merge to abort.
          P + "[rev-parse][--git-path][MERGE_HEAD] literal=", kTreeStatus,
          A + "[reset][--hard][origin/main] literal="}},
    };
    // A failure names the command and its arguments, as git_stash_push appears twice.
    for (const ArgvCase& c : cases)
        EXPECT_EQ(runs(c.command, json(c.args)), c.runs) << c.command << " " << c.args;
}

// The script prints nothing for a push, so the answer must come from the command itself.
TEST_F(FakeGit, PushWithoutAnyReportAnswersOk) {
    EXPECT_EQ(call("git_push", json(R"({"projectRoot":"/p"})")).value(), "ok");
}

// With no paths only the exclusion would be left, which git reads as everything but the temporary
// files. git_stash_push wants just that for an empty list; git_add must not.
TEST_F(FakeGit, EmptyPathListStartsNoGit) {
    EXPECT_TRUE(runs("git_add", json(R"({"projectRoot":"/p","paths":[]})")).empty());
}

}  // namespace
}  // namespace vd
