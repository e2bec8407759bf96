#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.hpp"

namespace vd::test {

// A bare remote and two clones of it: `mine`, the user's project, and `theirs`, another machine.
// Both start at one pushed commit with .project/docs/index.md and README.md; `mine` tracks
// origin/main. Needs a HermeticGit alive for its whole life.
class GitRemotes {
    TempDir tmp_;  // first: the paths below are made from it

  public:
    GitRemotes();
    const std::string& root() const { return tmp_.path(); }

    std::string remote;
    std::string mine;
    std::string theirs;

    // Writes `rel` (relative to the clone) and commits it alone; answers the short hash.
    std::string commit_file(const std::string& clone, const std::string& rel,
                            std::string_view content, const std::string& message);
    void push(const std::string& clone);

    // `theirs` and `mine` each commit their own text of every page in `pages` (docs-relative);
    // theirs is pushed, so a pull in `mine` merges with conflicts in them.
    void conflicting_commits(const std::vector<std::string>& pages);
};

// The files git reports as unmerged in `dir`, sorted (whatever the program says).
std::vector<std::string> unmerged_files(const std::string& dir);

}  // namespace vd::test
