#include "git/git_stash.hpp"

#include "common/text.hpp"
#include "git/git_classify.hpp"
#include "git/git_commit.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_runner.hpp"

namespace vd {
namespace {

// Each path literal by its own magic rather than GIT_LITERAL_PATHSPECS: with that variable set,
// git stash push (2.39) in a subfolder of the working tree saves the stash, then fails to find
// the paths again and leaves the files in place (exit 1). Per-path ":(literal)" works from any
// folder; switch back to kActionPaths once the oldest supported git stashes correctly there.
// An empty path stays empty: git refuses it, while ":(literal)" alone would stash everything.
std::string literal_pathspec(const std::string& path) {
    return path.empty() ? path : ":(literal)" + path;
}

}  // namespace

std::optional<std::string> newest_stash(const std::string& project_root) {
    auto sha = run_git(project_root, {"rev-parse", "--verify", "--quiet", "refs/stash"});
    if (!sha)
        return std::nullopt;
    return std::string(trim_whitespace(*sha));
}

Result<bool, GitError> git_stash_push(const std::string& project_root,
                                      const std::vector<std::string>& paths,
                                      const std::string& message) {
    std::vector<std::string> args = {"stash", "push", "--include-untracked"};
    if (!trim_whitespace(message).empty()) {
        args.push_back("-m");
        args.push_back(message);
    }
    if (!paths.empty()) {
        args.push_back("--");
        for (const std::string& path : paths)
            args.push_back(literal_pathspec(path));
    }
    remove_stale_docs_temporaries(project_root);
    const std::optional<std::string> before = newest_stash(project_root);
    if (auto stashed = run_git_output(project_root, args); !stashed)
        return std::move(stashed).error();
    const std::optional<std::string> after = newest_stash(project_root);
    return after.has_value() && after != before;
}

Result<Unit, GitError> git_stash_pop(const std::string& project_root) {
    const std::vector<std::string> args = {"stash", "pop"};
    auto run = run_git_captured(project_root, args);
    if (!run)
        return git_failure::stash_pop_spawn(run.error().text());
    if (run->success())
        return Unit{};
    if (auto conflict = conflict_error(project_root))
        return std::move(*conflict);
    return classify_git_stderr(args, run->err);
}

}  // namespace vd
