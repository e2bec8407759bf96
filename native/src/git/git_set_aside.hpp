#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"
#include "git/git_error.hpp"

namespace vd {

// Sets `paths` aside in a stash of the program's own, pulls and gives the files back: one action on
// the project's git queue, so it ends the same whatever becomes of the window that asked. With
// `publish` it commits the docs with `commit_message` first (when there is something to commit)
// and pushes after the pull, so local commits are published too. Answers the pull's line. When the
// files cannot be given back they stay in the stash ("stash_kept", unless the pull stopped at
// conflicts, which come first); `ticket` lets the page's Cancel stop the network steps, and the
// files are given back then too.
Result<std::string, GitError> git_set_aside_and_pull(const std::string& project_root,
                                                     const std::vector<std::string>& paths,
                                                     bool publish,
                                                     const std::string& commit_message,
                                                     const std::string& ticket);

// A stash the program made for a sync and has not given back (a give-back that failed, or a
// process that ended in between).
struct HeldStash {
    std::string ref;  // "stash@{n}" as git names it now
    std::string sha;
    std::vector<std::string> files;  // project-relative
};

// The newest such stash; none without one.
Result<std::optional<HeldStash>, GitError> find_held_stash(const std::string& project_root);

// Applies and drops the held stash `sha`; it stays in git's stash when that fails.
Result<Unit, GitError> give_back_held_stash(const std::string& project_root,
                                            const std::string& sha);

Json to_json(const HeldStash& stash);

}  // namespace vd
