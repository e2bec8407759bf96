#include "git/git_stash.hpp"

#include "common/text.hpp"
#include "git/git_classify.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_runner.hpp"

namespace vd {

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
        args.insert(args.end(), paths.begin(), paths.end());
    }
    const std::optional<std::string> before = newest_stash(project_root);
    if (auto stashed = run_git_output(project_root, args, kActionPaths); !stashed)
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
