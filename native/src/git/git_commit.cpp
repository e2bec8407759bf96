#include "git/git_commit.hpp"

#include "common/temp_files.hpp"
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
    // 0: the index matches HEAD, 1: it differs; anything else (128 outside a repository, a
    // signal) is a failure, never "there is something to commit".
    const std::vector<std::string> args = {"diff", "--cached", "--quiet"};
    auto run = run_git_captured(project_root, args);
    if (!run)
        return git_failure::diff_failed(run.error().text());
    if (run->exit_code != 0 && run->exit_code != 1) {
        const std::string_view said = trim_whitespace(run->err);
        return git_failure::diff_failed(said.empty() ? "exit code " + std::to_string(run->exit_code)
                                                     : std::string(said));
    }
    return run->exit_code == 0;
}

std::string short_head(const std::string& project_root) {
    auto head = run_git(project_root, {"rev-parse", "--short", "HEAD"});
    return head ? std::string(trim_whitespace(*head)) : std::string();
}

}  // namespace

void remove_stale_docs_temporaries(const std::string& project_root) {
    if (auto roots = resolve_docs_root(project_root))
        (void)remove_stale_temporary_files(roots->docs, true);
}

Result<std::string, GitError> git_commit(const std::string& project_root,
                                         const std::string& message) {
    if (trim_whitespace(message).empty())
        return git_failure::empty_commit_message();
    // What a killed save left behind is no page of the user's and must never reach the history.
    remove_stale_docs_temporaries(project_root);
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
    std::vector<std::string> args = {"add", "--"};
    for (const std::string& path : paths) {
        const size_t slash = path.find_last_of('/');
        if (!is_our_temporary_name(slash == std::string::npos ? path : path.substr(slash + 1)))
            args.push_back(path);
    }
    if (args.size() == 2)
        return Unit{};
    remove_stale_docs_temporaries(project_root);
    if (auto added = run_git_output(project_root, args, kActionPaths); !added)
        return std::move(added).error();
    return Unit{};
}

}  // namespace vd
