#pragma once

#include <string>
#include <vector>

#include "common/result.hpp"
#include "git/git_status_parse.hpp"

namespace vd {

// The project folder's place in its working tree, as `git rev-parse --show-prefix` says ("" at
// the top, else ending in "/"); a project may sit in a subfolder of its working tree.
Result<std::string> project_prefix(const std::string& project_root);

// MERGE_HEAD where git keeps it for this working tree (a linked worktree has its own); fails
// with run_git's text when git cannot say where that is.
Result<bool> merge_in_progress(const std::string& project_root);

// `git status --porcelain -z` of the whole working tree, with the project's prefix.
struct WorkingTree {
    std::string prefix;
    std::vector<PorcelainEntry> entries;
};
Result<WorkingTree> read_working_tree(const std::string& project_root);

// The files in conflict, in git's order: pages by their docs-relative path, and anything else
// by its path relative to the project folder (the UI can only resolve pages).
struct Conflicts {
    std::vector<std::string> pages;
    std::vector<std::string> outside;
    bool empty() const { return pages.empty() && outside.empty(); }
};

// Empty when git cannot tell.
Conflicts conflicting_files(const std::string& project_root);

}  // namespace vd
