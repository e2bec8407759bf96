// git_status, git_sync_status (no fetch) and git_log through the command table, against the same
// git command lines run from a shell loop in the same run, on a repository with 5,000 docs files
// and 5,000 commits. Prints the ratio per command. Target: at most 1.1.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dispatch/command_dispatcher.hpp"
#include "dispatch/command_table.hpp"
#include "git/git_runner.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kFiles = 5000;
constexpr int kRounds = 7;

struct NullSink : vd::EventSink {
    void emit(std::string_view, const vd::Json&) override {}
};

// std::system reports a non-zero exit and a death by signal alike as a non-zero status, so one
// test covers both. Every setup step builds on the one before it, hence the immediate exit.
void must(int status, const char* what) {
    if (status != 0) {
        std::fprintf(stderr, "setup failed: %s\n", what);
        std::exit(1);
    }
}

// Nothing is special to the shell inside single quotes except the quote itself, which has to close
// the string, appear escaped and open it again: it's becomes 'it'\''s'. An empty argument still
// yields '' and so keeps its place on the command line.
std::string quoted(const std::string& arg) {
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// One shell line with exactly the program's command line and environment changes.
std::string shell_line(const vd::ProcessSpec& spec) {
    std::string line;
    for (const vd::EnvChange& change : spec.env) {
        // A change that carries a value becomes a NAME='value' prefix, which the shell applies to
        // that single command and not to the ones after it.
        if (change.value)
            line += change.name + "=" + quoted(*change.value) + " ";
    }
    line += spec.program;
    for (const std::string& arg : spec.args)
        line += " " + quoted(arg);
    // Output is discarded so that no terminal or pipe slows the loop. The closing newline lets
    // lines be appended one after another to a script.
    return line + " >/dev/null 2>&1\n";
}

// One commit per file: a fast-import stream written to `path`.
void write_history(const std::string& path) {
    std::ofstream out(path);
    for (int i = 0; i < kFiles; ++i) {
        // Folders cycle through 1 to 50, which puts 100 pages in each: i = 0 gives
        // 1-part/1-page.md, i = 50 gives 1-part/51-page.md.
        const std::string file = ".project/docs/" + std::to_string(i % 50 + 1) + "-part/" +
                                 std::to_string(i + 1) + "-page.md";
        const std::string text = "# Page " + std::to_string(i) + "\n\nSome documentation.\n";
        const std::string message = "Add page " + std::to_string(i) + "\n";
        // Marks start at 1 because fast-import reserves :0. Each data line announces an exact byte
        // count, so it is taken from the string that follows it; a wrong count would make the
        // parser read text as commands.
        out << "commit refs/heads/main\n"
            << "mark :" << i + 1 << "\n"
            << "committer Bench <bench@example.com> " << 1700000000 + i << " +0000\n"
            << "data " << message.size() << "\n"
            << message;
        // Commit i has mark i + 1, so :i names its predecessor and the history is one straight
        // line. The first commit has no parent to name.
        if (i > 0)
            out << "from :" << i << "\n";
        out << "M 100644 inline " << file << "\n"
            << "data " << text.size() << "\n"
            << text << "\n";
    }
}

// One command to measure: args goes to the command table, while git_runs holds the git command
// lines the shell loop runs in its place. The ratio means something only while git_runs matches
// what the command itself starts.
struct Case {
    const char* name;
    vd::Json args;
    std::vector<std::pair<std::vector<std::string>, vd::GitRunOptions>> git_runs;
};

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "vd-git-bench-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs the string's own writable buffer,
    // and the final path can be copied only afterwards.
    if (!mkdtemp(pattern.data()))
        return 1;
    const std::string tmp = pattern;
    const std::string repo = tmp + "/repo";
    // Hermetic: a home of its own, no system configuration.
    std::ofstream(tmp + "/.gitconfig")
        << "[user]\n\tname = Bench\n\temail = bench@example.com\n[init]\n\tdefaultBranch = main\n";
    // Set before the first git process starts. Children inherit these, so setup, shell loop and
    // commands all see the same configuration.
    setenv("HOME", tmp.c_str(), 1);
    setenv("GIT_CONFIG_GLOBAL", (tmp + "/.gitconfig").c_str(), 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);

    write_history(tmp + "/history.fi");
    const std::string git = "git -C " + quoted(repo) + " ";
    must(std::system(("git init -q " + quoted(repo)).c_str()), "init");
    must(std::system((git + "fast-import --quiet < " + quoted(tmp + "/history.fi")).c_str()),
         "fast-import");
    // fast-import writes objects and refs only. The reset fills the index and the working tree,
    // without which status would report every page as deleted.
    must(std::system((git + "reset -q --hard main").c_str()), "checkout");
    // An upstream ten docs commits behind, and a few local edits for status to report.
    must(std::system((git + "remote add origin " + quoted(tmp + "/nowhere.git") + " && " + git +
                      "update-ref refs/remotes/origin/main main~10 && " + git +
                      "branch -q --set-upstream-to=origin/main main")
                         .c_str()),
         "upstream");
    // Pages 1 to 20 lie in the folders of the same number (i = 19 is 20-part/20-page.md), so each
    // append modifies a tracked file instead of creating one.
    for (int i = 0; i < 20; ++i)
        std::ofstream(repo + "/.project/docs/" + std::to_string(i + 1) + "-part/" +
                          std::to_string(i + 1) + "-page.md",
                      std::ios::app)
            << "edited\n";
    // An untracked file, with a space in its name, next to the modified ones.
    std::ofstream(repo + "/.project/docs/new page.md") << "new\n";

    const std::string docs = ".project/docs";
    const std::vector<Case> cases = {
        {"git_status",
         vd::Json{{"projectRoot", repo}},
         {{{"status", "--porcelain=v1", "-z", "-uall", "--", docs}, vd::kPollPaths},
          {{"rev-parse", "--show-prefix"}, vd::kPoll}}},
        {"git_sync_status",
         vd::Json{{"projectRoot", repo}, {"fetch", false}},
         {{{"rev-parse", "--abbrev-ref", "HEAD"}, vd::kPoll},
          {{"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}"}, vd::kPoll},
          {{"rev-list", "--count", "origin/main..HEAD", "--", docs}, vd::kPollPaths},
          {{"rev-list", "--count", "HEAD..origin/main", "--", docs}, vd::kPollPaths}}},
        {"git_log",
         vd::Json{{"projectRoot", repo}},
         {{{"log", "--pretty=format:%H%x09%h%x09%an%x09%aI%x09%s", "-n20"}, vd::kPollPaths}}},
    };

    const vd::CommandTable table = vd::build_core_command_table();
    NullSink sink;
    // Runs one case and tells whether it succeeded. The completion writes to the local ok by
    // reference, so it has to run before command_dispatcher returns.
    auto call = [&](const Case& c) {
        vd::CallRecord record;
        record.name = c.name;
        record.args = c.args;
        bool ok = false;
        record.completion = std::make_shared<vd::Completion>(
            [&](const vd::Result<vd::Json>& outcome) { ok = outcome.ok(); });
        vd::command_dispatcher(table, std::move(record), sink);
        return ok;
    };

    std::printf("repository: %d docs files, %d commits\n", kFiles, kFiles);
    for (const Case& c : cases) {
        // The first call checks that the command works and takes the cold-start cost, leaving the
        // second one to be timed as the probe.
        if (!call(c)) {
            std::fprintf(stderr, "%s failed\n", c.name);
            return 1;
        }
        // Iterations so that one round takes a measurable while.
        const auto probe = Clock::now();
        call(c);
        // Aims at about one second per round: a 10 ms command runs 100 times. The limits catch the
        // extremes, so 1 ms gives 400 instead of 1000 and 500 ms gives 5 instead of 2.
        const int iterations = std::clamp(static_cast<int>(1000.0 / ms_since(probe)), 5, 400);

        // The loop runs inside a single sh, so the shell's own start is spread over all
        // iterations.
        std::string script = "i=0\nwhile [ $i -lt " + std::to_string(iterations) + " ]; do\n";
        for (const auto& [args, options] : c.git_runs)
            script += shell_line(vd::git_process_spec(repo, args, options));
        script += "i=$((i+1))\ndone\n";
        const std::string script_path = tmp + "/" + c.name + ".sh";
        std::ofstream(script_path) << script;
        const std::string shell = "sh " + quoted(script_path);

        // Start values above any real time, so the first round replaces them.
        double wrapper = 1e300, baseline = 1e300;
        // Shell loop and command alternate within a round, so a slow spell of the machine tends to
        // touch both. Keeping the fastest round of each drops the disturbed ones.
        for (int round = 0; round < kRounds; ++round) {
            auto start = Clock::now();
            must(std::system(shell.c_str()), "shell loop");
            baseline = std::min(baseline, ms_since(start) / iterations);
            start = Clock::now();
            for (int i = 0; i < iterations; ++i)
                call(c);
            wrapper = std::min(wrapper, ms_since(start) / iterations);
        }
        std::printf("%-16s command %7.2f ms   shell loop %7.2f ms   ratio %.2f (target <= 1.1)\n",
                    c.name, wrapper, baseline, wrapper / baseline);
    }
    // Only the variable's presence counts; even an empty value keeps the directory.
    if (std::getenv("VD_BENCH_KEEP"))
        std::printf("kept %s\n", tmp.c_str());
    else
        fs::remove_all(tmp);
    return 0;
}
