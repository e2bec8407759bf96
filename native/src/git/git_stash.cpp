#include "git/git_stash.hpp"

#include "common/text.hpp"
#include "git/git_classify.hpp"
#include "git/git_commit.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_pathspec.hpp"
#include "git/git_runner.hpp"

namespace vd {

Result<std::optional<std::string>, GitError> newest_stash(const std::string& project_root) {
    // 0: the ref names a commit, 1: there is no stash.
    auto sha = run_git_classified(project_root, {"rev-parse", "--verify", "--quiet", "refs/stash"},
                                  accepts(0, 1));
    if (!sha)
        return std::move(sha).error();
    if (sha->exit_code != 0)
        return std::optional<std::string>();
    return std::optional<std::string>(trim_whitespace(sha->out));
}

Result<bool, GitError> git_stash_push(const std::string& project_root,
                                      const std::vector<std::string>& paths,
                                      const std::string& message) {
    std::vector<std::string> args = {"stash", "push", "--include-untracked"};
    if (!trim_whitespace(message).empty()) {
        args.push_back("-m");
        args.push_back(message);
    }
    // Each path literal by its own magic rather than GIT_LITERAL_PATHSPECS: with that variable
    // set, git stash push (2.39) in a subfolder of the working tree saves the stash, then fails
    // to find the paths again and leaves the files in place (exit 1); it would also turn the
    // exclusion into a file name. With only the exclusion, git stashes the whole working tree.
    args.push_back("--");
    for (const std::string& path : paths)
        args.push_back(literal_pathspec(path));
    args.push_back(our_temporaries_excluded());
    remove_stale_docs_temporaries(project_root);
    auto before = newest_stash(project_root);
    if (!before)
        return std::move(before).error();
    if (auto stashed = run_git_classified(project_root, args, accepts(0)); !stashed)
        return std::move(stashed).error();
    auto after = newest_stash(project_root);
    if (!after)
        return std::move(after).error();
    return after->has_value() && *after != *before;
}

Result<Unit, GitError> git_stash_pop(const std::string& project_root) {
    const std::vector<std::string> args = {"stash", "pop"};
    auto run = run_git_captured(project_root, args, accepts(0));
    if (run)
        return Unit{};
    if (run.error().cause == GitRunFailure::Cause::Spawn)
        return git_failure::stash_pop_spawn(run.error().text);
    if (auto conflict = conflict_error(project_root))
        return std::move(*conflict);
    return classified(args, run.error());
}

}  // namespace vd
