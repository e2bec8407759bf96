/*
 * Fills a command table with the git commands: each entry joins a name, its typed arguments, a
 * handler and the place where the handler runs. A handler picks its arguments by position, calls
 * one git function and turns the outcome into JSON. Commands that only read the repository pass a
 * plain error on. The repository-changing ones send their outcome through answer, which packs a
 * GitError into the error as JSON text, and carry FailsWith::GitError to match. Everything but
 * git_cancel runs on the git queue.
 */
#include "git/git_commands.hpp"

#include "git/git_actions.hpp"
#include "git/git_commit.hpp"
#include "git/git_history.hpp"
#include "git/git_set_aside.hpp"
#include "git/git_stash.hpp"
#include "git/git_status.hpp"
#include "git/git_sync.hpp"

namespace vd {
namespace {

// The repository-changing commands answer a GitError as its JSON text.
template <class T>
Result<Json> answer(Result<T, GitError> outcome) {
    // The error side of Result<Json> is not a GitError, so kind, files and message travel as one
    // JSON text. An entry whose handler fails this way needs FailsWith::GitError.
    if (!outcome)
        return fail(git_error_json(outcome.error()));
    // Success without a value becomes null. The choice is made at compile time, so Json is never
    // asked to convert a Unit.
    if constexpr (std::is_same_v<T, Unit>) {
        return Json(nullptr);
    } else {
        // The outcome was taken by value, so its value can be moved out instead of copied.
        return Json(std::move(outcome).value());
    }
}

Json commits_json(const std::vector<CommitInfo>& commits) {
    // Starting from an explicit array makes an empty history answer as [] and not as null.
    Json out = Json::array();
    for (const CommitInfo& commit : commits)
        out.push_back(serialize_commit_info(commit));
    return out;
}

// Shared by the two status commands. It takes the result by value so that the error can be moved
// on as it is, without the GitError wrapping that answer does. An empty list of entries is a
// success and gives [].
Result<Json> entries_json(Result<std::vector<GitStatusEntry>> entries) {
    if (!entries)
        return std::move(entries).error();
    Json out = Json::array();
    for (const GitStatusEntry& entry : *entries)
        out.push_back(to_json(entry));
    return out;
}

// The index a handler passes to a.text, a.flag and the like is the argument's place in its entry's
// list, counted from 0, and the accessor has to suit the ArgKind there. In git_log, relPath is 1
// and limit is 2; a new argument put between them would make limit 3 and the handler must follow.
void register_reading_commands(CommandTable& table) {
    table.add({"git_status",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return entries_json(git_status(a.text(0)));
               }),
               RunsOn::GitQueue});
    table.add({"git_uncommitted_files",
               {{"projectRoot", ArgKind::Text}, {"relPath", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return entries_json(git_uncommitted_files(a.text(0), a.text(1)));
               }),
               RunsOn::GitQueue});
    table.add({"git_sync_status",
               {{"projectRoot", ArgKind::Text}, {"fetch", ArgKind::Flag}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // The status goes straight to to_json: there is no error branch here, so
                   // whatever went wrong can reach the page only as part of the status itself.
                   // git_merge_state below works the same way.
                   return to_json(git_sync_status(a.text(0), a.flag(1)));
               }),
               RunsOn::GitQueue});
    table.add({"git_merge_state",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return to_json(git_merge_state(a.text(0)));
               }),
               RunsOn::GitQueue});
    table.add({"git_log",
               {{"projectRoot", ArgKind::Text},
                {"relPath", ArgKind::OptionalText},
                {"limit", ArgKind::OptionalCount}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // Both optional arguments are handed on unset when the page leaves them out.
                   // log_arguments then logs the whole repository instead of one page and puts in
                   // the default limit.
                   auto commits =
                       git_log_entries(a.text(0), a.optional_text(1), a.optional_count(2));
                   if (!commits)
                       return std::move(commits).error();
                   return commits_json(*commits);
               }),
               RunsOn::GitQueue});
    table.add({"git_last_commit",
               {{"projectRoot", ArgKind::Text}, {"relPath", ArgKind::OptionalText}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // The same query as git_log with a limit of 1, so the list holds the newest
                   // matching commit or nothing.
                   auto commits = git_log_entries(a.text(0), a.optional_text(1), 1);
                   if (!commits)
                       return std::move(commits).error();
                   // A path without any commit is no failure: it answers null, and front() must
                   // not be called on the empty list.
                   if (commits->empty())
                       return Json(nullptr);
                   return serialize_commit_info(commits->front());
               }),
               RunsOn::GitQueue});
}

// These handlers fail with GitError JSON, apart from git_cancel at the end. git_held_stash changes
// nothing itself but belongs here because it reports failure in the same form.
void register_changing_commands(CommandTable& table) {
    table.add({"git_commit",
               {{"projectRoot", ArgKind::Text}, {"message", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(git_commit(a.text(0), a.text(1)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_commit_merge",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // A success is not always a hash: git_commit_merge also answers the
                   // kNothingToCommit text as a plain value when no merge is in progress and the
                   // index equals HEAD.
                   return answer(git_commit_merge(a.text(0)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    // `ticket`: the page's name for the run, which git_cancel stops.
    table.add({"git_push",
               {{"projectRoot", ArgKind::Text}, {"ticket", ArgKind::OptionalText}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // The ticket is optional for the page, but git_push_action takes a plain
                   // string, so a missing one is passed as an empty string. git_pull and
                   // git_set_aside_and_pull do the same.
                   return answer(git_push_action(a.text(0), a.optional_text(1).value_or("")));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_pull",
               {{"projectRoot", ArgKind::Text}, {"ticket", ArgKind::OptionalText}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(git_pull_action(a.text(0), a.optional_text(1).value_or("")));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_add",
               {{"projectRoot", ArgKind::Text}, {"paths", ArgKind::TextList}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // Answers null on success, also when nothing was staged because the list was
                   // empty or named only our own temporary files.
                   return answer(git_add(a.text(0), a.text_list(1)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add(
        {"git_stash_push",
         {{"projectRoot", ArgKind::Text}, {"paths", ArgKind::TextList}, {"message", ArgKind::Text}},
         SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
             return answer(git_stash_push(a.text(0), a.text_list(1), a.text(2)));
         }),
         RunsOn::GitQueue,
         FailsWith::GitError});
    table.add({"git_stash_pop",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(git_stash_pop(a.text(0)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_reset_to_remote",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(git_reset_to_remote(a.text(0)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});

    // Five arguments are read by index here, of four different kinds: paths is 1, publish 2,
    // commitMessage 3 and ticket 4. Only the ticket may be left out.
    table.add({"git_set_aside_and_pull",
               {{"projectRoot", ArgKind::Text},
                {"paths", ArgKind::TextList},
                {"publish", ArgKind::Flag},
                {"commitMessage", ArgKind::Text},
                {"ticket", ArgKind::OptionalText}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(git_set_aside_and_pull(a.text(0), a.text_list(1), a.flag(2),
                                                        a.text(3),
                                                        a.optional_text(4).value_or("")));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_held_stash",
               {{"projectRoot", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // The outcome has two layers, a Result around an optional, so answer does not
                   // fit and the failure is wrapped by hand in the same JSON form.
                   auto held = find_held_stash(a.text(0));
                   if (!held)
                       return fail(git_error_json(held.error()));
                   // The first star opens the Result, the second the optional. Having no held
                   // stash is a normal answer, null, not an error.
                   return *held ? to_json(**held) : Json(nullptr);
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    table.add({"git_give_back",
               {{"projectRoot", ArgKind::Text}, {"sha", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   return answer(give_back_held_stash(a.text(0), a.text(1)));
               }),
               RunsOn::GitQueue,
               FailsWith::GitError});
    // On the main thread: the project's git queue is busy with the run this stops.
    table.add({"git_cancel",
               {{"projectRoot", ArgKind::Text}, {"ticket", ArgKind::Text}},
               SyncHandler([](const CommandArgs& a, CommandContext&) -> Result<Json> {
                   // The return value itself is the answer, with no GitError involved, which is
                   // why this entry has no FailsWith. Unlike in git_push and git_pull, the ticket
                   // is required, as it says which run to stop.
                   return Json(cancel_git_action(a.text(0), a.text(1)));
               }),
               RunsOn::MainThread});
}

}  // namespace

// A new git command goes into one of these two groups according to how its handler reports
// failure.
void register_git_commands(CommandTable& table) {
    register_reading_commands(table);
    register_changing_commands(table);
}

}  // namespace vd
