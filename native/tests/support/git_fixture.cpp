/*
 * Runs real git commands to build a bare remote with two clones, then adds commits, pushes and
 * merge conflicts to them. Every step goes through git(), which throws when a command fails, so a
 * broken setup stops the test at once.
 */
#include "support/git_fixture.hpp"

#include <algorithm>

#include "support/git_env.hpp"

namespace vd::test {

GitRemotes::GitRemotes()
    : remote(tmp_ / "remote.git"), mine(tmp_ / "mine"), theirs(tmp_ / "theirs") {
    make_dirs(remote);
    git(remote, {"init", "-q", "--bare"});
    git_init(mine);
    write_file(mine + "/.project/docs/index.md", "# Home\n");
    write_file(mine + "/README.md", "readme\n");
    git(mine, {"add", "."});
    git(mine, {"commit", "-q", "-m", "start"});
    git(mine, {"remote", "add", "origin", remote});
    git(mine, {"push", "-q", "-u", "origin", "main"});
    // Cloned after the push, so both clones start from the same commit.
    git(tmp_.path(), {"clone", "-q", remote, theirs});
}

std::string GitRemotes::commit_file(const std::string& clone, const std::string& rel,
                                    std::string_view content, const std::string& message) {
    write_file(clone + "/" + rel, content);
    git(clone, {"add", "--", rel});
    // The path after -- limits the commit to rel, leaving other staged changes out.
    git(clone, {"commit", "-q", "-m", message, "--", rel});
    std::string hash = git(clone, {"rev-parse", "--short", "HEAD"});
    // Drops the newline that git prints after the hash.
    hash.pop_back();
    return hash;
}

void GitRemotes::push(const std::string& clone) {
    git(clone, {"push", "-q"});
}

void GitRemotes::conflicting_commits(const std::vector<std::string>& pages) {
    for (const std::string& page : pages) {
        commit_file(theirs, ".project/docs/" + page, "theirs\n", "theirs " + page);
        commit_file(mine, ".project/docs/" + page, "mine\n", "mine " + page);
    }
    push(theirs);
}

std::vector<std::string> unmerged_files(const std::string& dir) {
    const std::string out = git(dir, {"diff", "--name-only", "--diff-filter=U", "-z"});
    std::vector<std::string> files;
    size_t start = 0;
    while (start < out.size()) {
        // With -z a NUL ends each name: "a\0b\0" yields "a" from 0, "b" from 2, and stops at 4.
        const size_t end = out.find('\0', start);
        files.push_back(out.substr(start, end - start));
        start = end + 1;
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace vd::test
