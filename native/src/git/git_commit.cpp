#include "git/git_commit.hpp"

#include "common/text.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_repo.hpp"
#include "git/git_runner.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

// Exit code 0 of "diff --cached --quiet": the index equals HEAD.
Result<bool, GitError> index_equals_head(const std::string& project_root) {
    auto code = run_git_exit_code(project_root, {"diff", "--cached", "--quiet"});
    if (!code)
        return git_failure::diff_failed(code.error().text());
    return *code == 0;
}

std::string short_head(const std::string& project_root) {
    auto head = run_git(project_root, {"rev-parse", "--short", "HEAD"});
    return head ? std::string(trim_whitespace(*head)) : std::string();
}

}  // namespace

Result<std::string, GitError> git_commit(const std::string& project_root,
                                         const std::string& message) {
    if (trim_whitespace(message).empty())
        return git_failure::empty_commit_message();
    if (auto staged = run_git_output(project_root, {"add", "--", kDocsRootRel}, kActionPaths);
        !staged) {
        return std::move(staged).error();
    }
    auto unchanged = index_equals_head(project_root);
    if (!unchanged)
        return std::move(unchanged).error();
    if (*unchanged)
        return git_failure::nothing_staged();
    if (auto committed = run_git_output(project_root, {"commit", "-m", message}); !committed)
        return std::move(committed).error();
    return short_head(project_root);
}

Result<std::string, GitError> git_commit_merge(const std::string& project_root) {
    if (!merge_in_progress(project_root)) {
        auto unchanged = index_equals_head(project_root);
        if (!unchanged)
            return std::move(unchanged).error();
        if (*unchanged)
            return std::string(kNothingToCommit);
    }
    if (auto committed = run_git_output(project_root, {"commit", "--no-edit"}); !committed) {
        // Conflicts still open: name them (pages, or the files the UI cannot resolve).
        if (committed.error().kind == GitErrorKind::MergeConflict)
            return conflicts_or(project_root, std::move(committed).error());
        return std::move(committed).error();
    }
    return short_head(project_root);
}

Result<Unit, GitError> git_add(const std::string& project_root,
                               const std::vector<std::string>& paths) {
    if (paths.empty())
        return Unit{};
    std::vector<std::string> args = {"add", "--"};
    args.insert(args.end(), paths.begin(), paths.end());
    if (auto added = run_git_output(project_root, args, kActionPaths); !added)
        return std::move(added).error();
    return Unit{};
}

}  // namespace vd
