#include "git/git_commit.hpp"

#include "common/temp_files.hpp"
#include "common/text.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_pathspec.hpp"
#include "git/git_repo.hpp"
#include "git/git_runner.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

// Exit code 0 of "diff --cached --quiet": the index equals HEAD.
Result<bool, GitError> index_equals_head(const std::string& project_root) {
    // 0: the index matches HEAD, 1: it differs; anything else (128 outside a repository, a
    // signal) is a failure, never "there is something to commit".
    auto run = run_git_captured(project_root, {"diff", "--cached", "--quiet"}, accepts(0, 1));
    if (!run)
        return git_failure::diff_failed(run.error().text);
    return run->exit_code == 0;
}

std::string short_head(const std::string& project_root) {
    auto head = run_git(project_root, {"rev-parse", "--short", "HEAD"}, accepts(0));
    return head ? std::string(trim_whitespace(head->out)) : std::string();
}

// Stages every change under the docs but our temporary files. Files git already tracks go
// first, without the exclusion: a temporary file an older version committed is deleted by the
// sweep and that deletion belongs in the next commit; a file being written is never tracked.
Result<Unit, GitError> stage_docs(const std::string& project_root) {
    const std::string docs = literal_pathspec(kDocsRootRel);
    if (auto tracked =
            run_git_classified(project_root, {"add", "--update", "--", docs}, accepts(0));
        !tracked) {
        return std::move(tracked).error();
    }
    if (auto added = run_git_classified(
            project_root, {"add", "--", docs, our_temporaries_excluded()}, accepts(0));
        !added) {
        return std::move(added).error();
    }
    return Unit{};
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
    if (auto staged = stage_docs(project_root); !staged)
        return std::move(staged).error();
    auto unchanged = index_equals_head(project_root);
    if (!unchanged)
        return std::move(unchanged).error();
    if (*unchanged)
        return git_failure::nothing_staged();
    if (auto committed = run_git_classified(project_root, {"commit", "-m", message}, accepts(0));
        !committed) {
        return std::move(committed).error();
    }
    return short_head(project_root);
}

Result<std::string, GitError> git_commit_merge(const std::string& project_root) {
    auto merging = merge_in_progress(project_root);
    if (!merging)
        return GitError::other(merging.error().text);
    if (!*merging) {
        auto unchanged = index_equals_head(project_root);
        if (!unchanged)
            return std::move(unchanged).error();
        if (*unchanged)
            return std::string(kNothingToCommit);
    }
    if (auto committed = run_git_classified(project_root, {"commit", "--no-edit"}, accepts(0));
        !committed) {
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
        // Named alone, an excluded file would make git fail with "did not match any files".
        const size_t slash = path.find_last_of('/');
        if (!is_our_temporary_name(slash == std::string::npos ? path : path.substr(slash + 1)))
            args.push_back(literal_pathspec(path));
    }
    if (args.size() == 2)
        return Unit{};
    args.push_back(our_temporaries_excluded());
    remove_stale_docs_temporaries(project_root);
    if (auto added = run_git_classified(project_root, args, accepts(0)); !added)
        return std::move(added).error();
    return Unit{};
}

}  // namespace vd
