#pragma once

#include <string>
#include <vector>

#include "common/result.hpp"
#include "git/git_error.hpp"

namespace vd {

// Stages the docs and commits the whole index; answers the new commit's short hash ("" when it
// cannot be read, the commit stands).
Result<std::string, GitError> git_commit(const std::string& project_root,
                                         const std::string& message);

// Finishes a merge with git's prepared message. While a merge is in progress it commits even when
// the result equals HEAD (every conflict resolved as one's own version); without one, an index
// equal to HEAD answers "nothing to commit".
Result<std::string, GitError> git_commit_merge(const std::string& project_root);

// Stages `paths` (relative to the project folder, literal); an empty list runs nothing.
Result<Unit, GitError> git_add(const std::string& project_root,
                               const std::vector<std::string>& paths);

// Removes the temporary files killed saves left in the docs, before anything is staged.
void remove_stale_docs_temporaries(const std::string& project_root);

}  // namespace vd
