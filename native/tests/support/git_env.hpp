#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.hpp"

namespace vd::test {

// A hermetic git for tests: HOME points at a fresh folder with its own global config (user,
// init.defaultBranch=main), the system config is off, and no inherited GIT_* variable leaks in.
class HermeticGit {
  public:
    HermeticGit();
    ~HermeticGit();
    const std::string& home() const { return home_.path(); }

  private:
    TempDir home_;
    std::vector<std::unique_ptr<ScopedEnv>> env_;
};

// Runs `git <args>` in `dir`; throws with git's output when it fails. Answers standard output.
std::string git(const std::string& dir, const std::vector<std::string>& args);

// `git init` in a new folder `path` (created).
void git_init(const std::string& path);

}  // namespace vd::test
