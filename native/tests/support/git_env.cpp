/*
 * Runs git for tests with settings that do not depend on the user's own. While a HermeticGit
 * lives, HOME and the git variables point to a temporary folder with a fixed configuration, so it
 * has to exist before git or git_init starts the program.
 */
#include "support/git_env.hpp"

#include <stdexcept>

#include "platform/process.hpp"

namespace vd::test {

HermeticGit::HermeticGit() {
    write_file(home_.path() + "/.gitconfig",
               "[user]\n\tname = Test User\n\temail = test@example.com\n"
               "[init]\n\tdefaultBranch = main\n"
               "[protocol \"file\"]\n\tallow = always\n");
    // An inherited GIT_DIR or GIT_WORK_TREE would override the folder passed with -C, and
    // XDG_CONFIG_HOME could bring in another user configuration.
    for (const char* name :
         {"GIT_DIR", "GIT_WORK_TREE", "GIT_INDEX_FILE", "GIT_COMMON_DIR", "GIT_OBJECT_DIRECTORY",
          "GIT_CONFIG", "GIT_CONFIG_PARAMETERS", "XDG_CONFIG_HOME"}) {
        env_.push_back(std::make_unique<ScopedEnv>(name, nullptr));
    }
    env_.push_back(std::make_unique<ScopedEnv>("HOME", home_.path().c_str()));
    env_.push_back(std::make_unique<ScopedEnv>("GIT_CONFIG_NOSYSTEM", "1"));
    env_.push_back(
        std::make_unique<ScopedEnv>("GIT_CONFIG_GLOBAL", (home_.path() + "/.gitconfig").c_str()));
}

HermeticGit::~HermeticGit() {
    // Popped by hand because std::vector does not promise in which order it destroys its elements.
    while (!env_.empty())
        env_.pop_back();  // restore in reverse order
}

std::string git(const std::string& dir, const std::vector<std::string>& args) {
    // LC_ALL=C keeps git's messages untranslated, so tests can compare them.
    ProcessSpec spec{"git", {"-C", dir}, "", {{"LC_ALL", "C"}}};
    spec.args.insert(spec.args.end(), args.begin(), args.end());
    auto outcome = run_process(spec);
    if (!outcome)
        throw std::runtime_error("cannot start git: " + outcome.error().text());
    if (!outcome->success()) {
        std::string line = "git";
        for (const auto& a : args)
            line += " " + a;
        throw std::runtime_error(line + " failed: " + outcome->err + outcome->out);
    }
    return outcome->out;
}

void git_init(const std::string& path) {
    make_dirs(path);
    git(path, {"init", "-q"});
}

}  // namespace vd::test
