#include "git/git_set_aside.hpp"

#include "common/text.hpp"
#include "git/git_actions.hpp"
#include "git/git_commit.hpp"
#include "git/git_messages.hpp"
#include "git/git_repo.hpp"
#include "git/git_runner.hpp"
#include "git/git_stash.hpp"
#include "git/git_sync.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

bool is_conflict(const GitError& error) {
    return error.kind == GitErrorKind::MergeConflict ||
           error.kind == GitErrorKind::OutsideConflicts;
}

// "On <branch>: <message>" is how git's stash list names a stash made with a message.
bool made_by_us(std::string_view subject) {
    return ends_with(subject, std::string(": ") + kHeldStashMessage);
}

// Tracked and untracked files alike, relative to the project folder; empty when git cannot say.
std::vector<std::string> stash_files(const std::string& project_root, const std::string& sha) {
    std::vector<std::string> files;
    auto prefix = project_prefix(project_root);
    auto listed =
        run_git(project_root, {"stash", "show", "--include-untracked", "--name-only", "-z", sha},
                accepts(0));
    if (!prefix || !listed)
        return files;
    std::string_view rest = listed->out;
    while (!rest.empty()) {
        const size_t end = rest.find('\0');
        const std::string_view name = rest.substr(0, end);
        if (!name.empty())
            files.push_back(project_relative(name, *prefix));
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return files;
}

// Why a give-back failed, for the detail line: the files that clash, else git's own words.
std::string kept_because(const std::string& project_root, const GitRunFailure& failure) {
    const Conflicts clash = conflicting_files(project_root);
    std::vector<std::string> files;
    for (const std::string& page : clash.pages)
        files.push_back(std::string(kDocsRootRel) + "/" + page);
    files.insert(files.end(), clash.outside.begin(), clash.outside.end());
    if (files.empty())
        return failure.text;
    std::string text = "the set-aside changes clash with the pulled ones in ";
    for (size_t i = 0; i < files.size(); ++i)
        text += (i == 0 ? "" : ", ") + files[i];
    return text;
}

// The stash list's entries as (ref, commit, subject), newest first.
struct StashEntry {
    std::string ref;
    std::string sha;
    std::string subject;
};
Result<std::vector<StashEntry>, GitError> stash_entries(const std::string& project_root) {
    // A subject is one line, and a ref name cannot hold a tab.
    auto listed = run_git_classified(project_root, {"stash", "list", "--format=%gd%x09%H%x09%gs"},
                                     accepts(0));
    if (!listed)
        return std::move(listed).error();
    std::vector<StashEntry> entries;
    for_each_line(listed->out, [&](std::string_view line) {
        const size_t first = line.find('\t');
        const size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
        if (second != std::string_view::npos) {
            entries.push_back({std::string(line.substr(0, first)),
                               std::string(line.substr(first + 1, second - first - 1)),
                               std::string(line.substr(second + 1))});
        }
        return false;
    });
    return entries;
}

// Applies and drops the stash whose commit is `sha` (pop takes a "stash@{n}", which a stash made
// meanwhile would shift); git keeps the stash when that fails, and says why.
Result<Unit, GitError> pop(const std::string& project_root, const std::string& sha,
                           std::vector<std::string> files) {
    auto entries = stash_entries(project_root);
    if (!entries)
        return GitError::stash_kept(std::move(files), entries.error().message);
    for (const StashEntry& entry : *entries) {
        if (entry.sha != sha)
            continue;
        auto run = run_git_captured(project_root, {"stash", "pop", entry.ref}, accepts(0));
        if (run)
            return Unit{};
        // A clash is reported on standard output, which leaves git's error text bare.
        return GitError::stash_kept(std::move(files), kept_because(project_root, run.error()));
    }
    return GitError::stash_kept(std::move(files),
                                "the set-aside stash is no longer in git's stash list");
}

}  // namespace

Result<std::string, GitError> git_set_aside_and_pull(const std::string& project_root,
                                                     const std::vector<std::string>& paths,
                                                     bool publish,
                                                     const std::string& commit_message,
                                                     const std::string& ticket) {
    GitActionScope scope(project_root, ticket, true);
    const std::string head_before = head_commit(project_root);
    auto stashed = git_stash_push(project_root, paths, kHeldStashMessage);
    if (!stashed)
        return std::move(stashed).error();
    std::optional<std::string> held;
    if (*stashed) {
        if (auto newest = newest_stash(project_root))
            held = *newest;
    }

    std::optional<GitError> failure;
    if (publish && !trim_whitespace(commit_message).empty() && !scope.cancelled()) {
        auto commit = git_commit(project_root, commit_message);
        if (!commit && commit.error() != git_failure::nothing_staged())
            failure = std::move(commit).error();
    }
    std::string pulled;
    if (!failure) {
        auto pull = git_pull(project_root);
        if (pull)
            pulled = std::move(pull).value();
        else
            failure = std::move(pull).error();
    }
    if (!failure && publish) {
        if (auto push = git_push(project_root); !push)
            failure = std::move(push).error();
    }

    bool given_back = true;
    if (*stashed) {
        // By its commit, not "stash@{0}": a stash someone made meanwhile is not ours to pop.
        auto back = held ? pop(project_root, *held, paths)
                         : Result<Unit, GitError>(GitError::stash_kept(
                               paths, "the set-aside stash could not be read back"));
        if (!back) {
            given_back = false;
            if (!failure || !is_conflict(*failure))
                return std::move(back).error();
        }
    }
    if (failure && failure->kind == GitErrorKind::Cancelled) {
        std::string where = pull_stopped_state(project_root, head_before);
        if (*stashed && given_back)
            where += pull_state::kFilesBack;
        return git_failure::pull_stopped(std::move(where));
    }
    if (failure)
        return std::move(*failure);
    return pulled;
}

Result<std::optional<HeldStash>, GitError> find_held_stash(const std::string& project_root) {
    auto entries = stash_entries(project_root);
    if (!entries)
        return std::move(entries).error();
    for (StashEntry& entry : *entries) {
        if (!made_by_us(entry.subject))
            continue;
        std::vector<std::string> files = stash_files(project_root, entry.sha);
        return std::optional<HeldStash>(
            HeldStash{std::move(entry.ref), std::move(entry.sha), std::move(files)});
    }
    return std::optional<HeldStash>();
}

Result<Unit, GitError> give_back_held_stash(const std::string& project_root,
                                            const std::string& sha) {
    auto held = find_held_stash(project_root);
    if (!held)
        return std::move(held).error();
    // Only the newest of ours is offered; another one means it was popped or dropped meanwhile.
    if (!*held || (*held)->sha != sha)
        return GitError::other("the set-aside stash is no longer in git's stash list");
    return pop(project_root, sha, std::move((*held)->files));
}

Json to_json(const HeldStash& stash) {
    return Json{{"ref", stash.ref}, {"sha", stash.sha}, {"files", stash.files}};
}

}  // namespace vd
