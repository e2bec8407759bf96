/*
 * Pins the core command table to a written list of names, argument keys, argument kinds and
 * handler types. The registered rows are first indexed by name, which exposes duplicates, then
 * each expected entry is looked up and compared with its row. A final comparison of sizes catches
 * rows that the list does not know. Adding, renaming or reordering anything in the table therefore
 * means changing the list here as well.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "support/commands.hpp"

namespace vd {
namespace {

// The contract with the pages: every command of subsystems 1 to 3 with its argument keys and
// kinds, in reading order. A renamed key or a swapped kind breaks every page that calls it.
TEST(CommandTable, RegistersEveryCoreCommandWithItsArguments) {
    using K = ArgKind;
    // The order inside each argument list counts, because rows are compared by position and
    // handlers read by index: expectedBase of write_doc must stay at index 3. The order of the
    // commands themselves does not matter, since both sides are keyed by name. An empty list
    // stands for a command without arguments.
    const std::map<std::string, std::vector<std::pair<std::string, ArgKind>>> expected = {
        {"validate_project", {{"path", K::Text}}},
        {"init_docs", {{"projectRoot", K::Text}}},
        {"list_docs", {{"projectRoot", K::Text}}},
        {"read_doc", {{"projectRoot", K::Text}, {"relPath", K::Text}}},
        {"write_doc",
         {{"projectRoot", K::Text},
          {"relPath", K::Text},
          {"content", K::Text},
          {"expectedBase", K::OptionalText}}},
        {"create_doc", {{"projectRoot", K::Text}, {"parentRel", K::Text}, {"title", K::Text}}},
        {"create_subpage",
         {{"projectRoot", K::Text}, {"parentDocRel", K::Text}, {"title", K::Text}}},
        {"create_folder", {{"projectRoot", K::Text}, {"parentRel", K::Text}, {"name", K::Text}}},
        {"delete_doc", {{"projectRoot", K::Text}, {"relPath", K::Text}}},
        {"move_doc",
         {{"projectRoot", K::Text},
          {"srcRel", K::Text},
          {"destParentRel", K::Text},
          {"destPosition", K::Index}}},
        {"list_assets", {{"projectRoot", K::Text}}},
        {"write_asset", {{"projectRoot", K::Text}, {"filename", K::Text}, {"base64", K::Text}}},
        {"reveal_path", {{"path", K::Text}}},
        {"watch_project", {{"projectRoot", K::Text}}},
        {"unwatch_project", {{"projectRoot", K::Text}}},
        {"list_recent", {}},
        {"push_recent", {{"entry", K::RecentEntry}}},
        {"remove_recent", {{"path", K::Text}}},
        {"set_pinned", {{"path", K::Text}, {"pinned", K::Flag}}},
        {"git_status", {{"projectRoot", K::Text}}},
        {"git_uncommitted_files", {{"projectRoot", K::Text}, {"relPath", K::Text}}},
        {"git_sync_status", {{"projectRoot", K::Text}, {"fetch", K::Flag}}},
        {"git_merge_state", {{"projectRoot", K::Text}}},
        {"git_log",
         {{"projectRoot", K::Text}, {"relPath", K::OptionalText}, {"limit", K::OptionalCount}}},
        {"git_last_commit", {{"projectRoot", K::Text}, {"relPath", K::OptionalText}}},
        {"git_commit", {{"projectRoot", K::Text}, {"message", K::Text}}},
        {"git_commit_merge", {{"projectRoot", K::Text}}},
        {"git_push", {{"projectRoot", K::Text}, {"ticket", K::OptionalText}}},
        {"git_pull", {{"projectRoot", K::Text}, {"ticket", K::OptionalText}}},
        {"git_add", {{"projectRoot", K::Text}, {"paths", K::TextList}}},
        {"git_stash_push",
         {{"projectRoot", K::Text}, {"paths", K::TextList}, {"message", K::Text}}},
        {"git_stash_pop", {{"projectRoot", K::Text}}},
        {"git_reset_to_remote", {{"projectRoot", K::Text}}},
        {"git_set_aside_and_pull",
         {{"projectRoot", K::Text},
          {"paths", K::TextList},
          {"publish", K::Flag},
          {"commitMessage", K::Text},
          {"ticket", K::OptionalText}}},
        {"git_held_stash", {{"projectRoot", K::Text}}},
        {"git_give_back", {{"projectRoot", K::Text}, {"sha", K::Text}}},
        {"git_cancel", {{"projectRoot", K::Text}, {"ticket", K::Text}}},
        {"cli_npm_status", {}},
        {"cli_install_node", {}},
        {"cli_cancel_node_install", {}},
        {"cli_manual_install", {}},
        {"cli_install", {}},
        {"cli_version", {}},
        {"cli_whoami", {}},
        {"cli_login", {}},
        {"cli_logout", {}},
        {"cli_repo_list", {}},
        {"cli_repo_clone", {{"repoId", K::Text}, {"parentDir", K::Text}}},
    };
    // Commands that must be registered with a TaskHandler, which receives the completion and may
    // answer after it has returned.
    const std::set<std::string> task_commands = {"cli_install", "cli_install_node"};

    // Holds addresses of rows, not copies, so the rows must stay in place while the test runs.
    std::map<std::string, const CommandSpec*> registered;
    for (const CommandSpec& row : test::core_commands().rows()) {
        // emplace keeps the first row and reports false for a repeated name; the check is not
        // fatal, so every duplicate is listed.
        EXPECT_TRUE(registered.emplace(row.name, &row).second) << "registered twice: " << row.name;
    }
    for (const auto& [name, args] : expected) {
        auto it = registered.find(name);
        // Fatal, because the iterator is dereferenced right below.
        ASSERT_NE(it, registered.end()) << "not registered: " << name;
        const CommandSpec& row = *it->second;
        // The lengths must agree before the loop indexes row.args, or a shorter row would be read
        // past its end.
        ASSERT_EQ(row.args.size(), args.size()) << name;
        for (size_t i = 0; i < args.size(); ++i) {
            EXPECT_EQ(row.args[i].key, args[i].first) << name;
            EXPECT_EQ(row.args[i].kind, args[i].second) << name << " " << args[i].first;
        }
        // Fails in both directions: for a task command without a TaskHandler, and for any other
        // command that has one.
        EXPECT_EQ(std::holds_alternative<TaskHandler>(row.handler), task_commands.count(name) == 1)
            << name;
    }
    // The loop has found every expected name, so equal sizes leave no room for an extra row. With
    // one unlisted command registered, the left side would be larger by one.
    EXPECT_EQ(registered.size(), expected.size());
}

}  // namespace
}  // namespace vd
