/*
 * Answers questions about the repository's state by running git with the poll options and reading
 * its output. The prefix ties the functions together: read_working_tree keeps it beside the
 * entries, and conflicting_files needs it because git's porcelain paths start at the top of the
 * working tree, not at the project folder. Nothing is cached, so each call sees the repository as
 * it is then.
 */
#include "git/git_repo.hpp"

#include <sys/stat.h>

#include "common/paths.hpp"
#include "git/git_runner.hpp"
#include "git/git_text.hpp"

namespace vd {

Result<std::string> project_prefix(const std::string& project_root) {
    auto prefix = run_git(project_root, {"rev-parse", "--show-prefix"}, accepts(0), kPoll);
    if (!prefix)
        return std::move(prefix).error();
    return std::string(without_line_end(prefix->out));
}

Result<bool> merge_in_progress(const std::string& project_root) {
    auto path = run_git(project_root, {"rev-parse", "--git-path", "MERGE_HEAD"}, accepts(0), kPoll);
    if (!path)
        return std::move(path).error();
    if (without_line_end(path->out).empty())
        return false;
    // git answers relative to the folder it ran in, which "-C" made the project root, so the path
    // is joined to that root and not left to this process's own current directory.
    const std::string merge_head = join_path(project_root, without_line_end(path->out));
    struct stat st {};
    // Any failure of stat counts as no merge, not just a missing file.
    return ::stat(merge_head.c_str(), &st) == 0;
}

Result<WorkingTree> read_working_tree(const std::string& project_root) {
    auto status = run_git(project_root, {"status", "--porcelain", "-z"}, accepts(0), kPoll);
    if (!status)
        return std::move(status).error();
    WorkingTree tree{{}, parse_porcelain_z(status->out)};
    // A clean tree needs no prefix; spare the run.
    if (tree.entries.empty())
        return tree;
    auto prefix = project_prefix(project_root);
    if (!prefix)
        return std::move(prefix).error();
    tree.prefix = std::move(prefix).value();
    return tree;
}

Conflicts conflicting_files(const std::string& project_root) {
    auto tree = read_working_tree(project_root);
    if (!tree)
        return {};
    Conflicts conflicts;
    for (const PorcelainEntry& entry : tree->entries) {
        if (!is_unmerged_code(entry.code))
            continue;
        // A conflicted file lands in exactly one list, pages first; the rest must be kept too, or
        // a merge blocked elsewhere would look resolved.
        if (auto page = docs_relative(entry.path, tree->prefix)) {
            conflicts.pages.push_back(std::move(*page));
        } else {
            conflicts.outside.push_back(project_relative(entry.path, tree->prefix));
        }
    }
    return conflicts;
}

}  // namespace vd
