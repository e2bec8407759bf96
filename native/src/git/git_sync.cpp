#include "git/git_sync.hpp"

#include "common/text.hpp"
#include "git/git_actions.hpp"
#include "git/git_classify.hpp"
#include "git/git_conflicts.hpp"
#include "git/git_messages.hpp"
#include "git/git_repo.hpp"
#include "git/git_runner.hpp"
#include "git/git_text.hpp"

namespace vd {
namespace {

// Every changed path of `entry` (a rename changes its former path too), project-relative.
void add_paths(const PorcelainEntry& entry, const std::string& prefix,
               std::vector<std::string>& out) {
    out.push_back(project_relative(entry.path, prefix));
    if (entry.former_path)
        out.push_back(project_relative(*entry.former_path, prefix));
}

// Files anywhere in the working tree that a merge could touch: every change but conflicts.
std::vector<std::string> files_in_the_way(const WorkingTree& tree) {
    std::vector<std::string> files;
    for (const PorcelainEntry& entry : tree.entries) {
        if (trim_whitespace(entry.code).empty() || is_unmerged_code(entry.code))
            continue;
        add_paths(entry, tree.prefix, files);
    }
    return files;
}

bool under_docs(std::string_view path, const std::string& prefix) {
    return docs_relative(path, prefix).has_value();
}

// Tracked files outside the docs with changes, which a hard reset would throw away.
std::vector<std::string> outside_changes(const WorkingTree& tree) {
    std::vector<std::string> files;
    for (const PorcelainEntry& entry : tree.entries) {
        if (entry.code == "??" || entry.code == "!!" || trim_whitespace(entry.code).empty())
            continue;
        const bool outside = !under_docs(entry.path, tree.prefix) ||
                             (entry.former_path && !under_docs(*entry.former_path, tree.prefix));
        if (outside)
            add_paths(entry, tree.prefix, files);
    }
    return files;
}

// The developer's own edits to tracked files outside the docs: the working-tree side of an
// entry. During a merge the merge's own changes sit in the index side and do not count.
std::vector<std::string> outside_edits(const WorkingTree& tree) {
    std::vector<std::string> files;
    for (const PorcelainEntry& entry : tree.entries) {
        if (entry.code.size() != 2 || entry.code == "??" || entry.code == "!!" ||
            is_unmerged_code(entry.code) || entry.code[1] == ' ')
            continue;
        if (!under_docs(entry.path, tree.prefix))
            add_paths(entry, tree.prefix, files);
    }
    return files;
}

}  // namespace

Result<std::string, GitError> git_push(const std::string& project_root) {
    const std::vector<std::string> args = {"push"};
    auto run = run_git_captured(project_root, args, accepts(0), kActionNetwork);
    if (!run) {
        if (run.error().cause == GitRunFailure::Cause::Spawn)
            return git_failure::push_spawn(run.error().text);
        return classified(args, run.error());
    }
    // git writes its push report to standard error.
    return first_output_line(run->err, "ok");
}

Result<std::string, GitError> git_pull(const std::string& project_root) {
    if (auto tree = read_working_tree(project_root)) {
        if (std::vector<std::string> files = files_in_the_way(*tree); !files.empty())
            return git_failure::pull_blocked(std::move(files));
    }
    auto fast_forward =
        run_git_classified(project_root, {"pull", "--ff-only"}, accepts(0), kActionNetwork);
    if (fast_forward)
        return first_output_line(fast_forward->out);
    if (fast_forward.error().kind == GitErrorKind::MergeConflict)
        return conflicts_or(project_root, std::move(fast_forward).error());
    if (fast_forward.error().kind != GitErrorKind::Diverged)
        return std::move(fast_forward).error();

    // A merge that stops at conflicts exits 1: a failure, whose conflicts are named below.
    auto merge =
        run_git_classified(project_root, {"pull", "--no-rebase"}, accepts(0), kActionNetwork);
    if (merge)
        return first_output_line(merge->out);
    if (merge.error().kind == GitErrorKind::Cancelled)
        return std::move(merge).error();
    return conflicts_or(project_root, std::move(merge).error());
}

std::string head_commit(const std::string& project_root) {
    // 0: HEAD names a commit, 1: an unborn branch.
    auto head =
        run_git(project_root, {"rev-parse", "--verify", "--quiet", "HEAD"}, accepts(0, 1), kPoll);
    return head && head->exit_code == 0 ? std::string(trim_whitespace(head->out)) : std::string();
}

std::string pull_stopped_state(const std::string& project_root, const std::string& head_before) {
    if (auto merging = merge_in_progress(project_root); merging && *merging)
        return pull_state::kMergeOpen;
    if (head_commit(project_root) != head_before)
        return pull_state::kUpdated;
    return pull_state::kUnchanged;
}

Result<std::string, GitError> git_push_action(const std::string& project_root,
                                              const std::string& ticket) {
    if (ticket.empty())
        return git_push(project_root);
    GitActionScope scope(project_root, ticket);
    auto pushed = git_push(project_root);
    if (!pushed && pushed.error().kind == GitErrorKind::Cancelled)
        return git_failure::push_stopped();
    return pushed;
}

Result<std::string, GitError> git_pull_action(const std::string& project_root,
                                              const std::string& ticket) {
    if (ticket.empty())
        return git_pull(project_root);
    GitActionScope scope(project_root, ticket);
    const std::string before = head_commit(project_root);
    auto pulled = git_pull(project_root);
    if (!pulled && pulled.error().kind == GitErrorKind::Cancelled)
        return git_failure::pull_stopped(pull_stopped_state(project_root, before));
    return pulled;
}

Result<std::string, GitError> git_reset_to_remote(const std::string& project_root) {
    // Fetch and find the upstream first: offline or without an upstream nothing is lost.
    if (auto fetched =
            run_git_classified(project_root, {"fetch", "--quiet"}, accepts(0), kActionNetwork);
        !fetched) {
        return std::move(fetched).error();
    }
    // Without an upstream git exits 128, saying so: classified as "no_upstream".
    auto upstream = run_git_classified(
        project_root, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}"},
        accepts(0));
    if (!upstream)
        return std::move(upstream).error();
    const std::string name(trim_whitespace(upstream->out));
    if (name.empty())
        return GitError::no_upstream();

    // Refuse before aborting a merge: the abort alone would drop the pages resolved so far.
    auto before = read_working_tree(project_root);
    if (!before)
        return GitError::other(before.error().text);
    if (std::vector<std::string> files = outside_edits(*before); !files.empty())
        return git_failure::reset_blocked(std::move(files));

    // git answers "no merge to abort" with the same 128 as any failure, so it is asked only
    // during a merge; an abort that fails leaves the merge as it was and says why.
    auto merging = merge_in_progress(project_root);
    if (!merging)
        return GitError::other(merging.error().text);
    if (*merging) {
        if (auto aborted = run_git_classified(project_root, {"merge", "--abort"}, accepts(0));
            !aborted) {
            return std::move(aborted).error();
        }
    }

    auto tree = read_working_tree(project_root);
    if (!tree)
        return GitError::other(tree.error().text);
    if (std::vector<std::string> files = outside_changes(*tree); !files.empty())
        return git_failure::reset_blocked(std::move(files));

    if (auto reset = run_git_classified(project_root, {"reset", "--hard", name}, accepts(0));
        !reset) {
        return std::move(reset).error();
    }
    return name;
}

}  // namespace vd
