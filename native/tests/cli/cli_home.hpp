#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/temp_dir.hpp"

namespace vd::test {

// Writes an executable script (mode 0755).
inline void write_script(const std::string& path, std::string_view content) {
    write_file(path, content);
    ::chmod(path.c_str(), 0755);
}

// A throw-away home folder for the cli commands: HOME points into it for the scope, and fake npm,
// node and tool scripts are written where the program looks for them.
class CliHome {
  public:
    CliHome() : env_home_("HOME", home_.path().c_str()) {}

    const std::string& path() const { return home_.path(); }
    std::string operator/(std::string_view rel) const { return home_ / rel; }

    std::string node_root() const { return home_ / ".verdalune/node"; }
    std::string runtime_dir() const { return node_root() + "/node-v22.13.0-linux-x64"; }
    std::string runtime_bin() const { return runtime_dir() + "/bin"; }
    std::string cli_prefix() const { return home_ / ".verdalune/cli"; }
    std::string tool_path() const { return cli_prefix() + "/node_modules/.bin/verdalune"; }

    // A private runtime whose bin/npm is, like the real one, a "#!/usr/bin/env node" script. The
    // fake node runs the script's remaining lines as shell, so the script only works when the
    // runtime's bin folder is found first on PATH.
    void install_runtime(std::string_view npm_shell_body) const {
        write_script(runtime_bin() + "/node", "#!/bin/sh\nexec /bin/sh \"$@\"\n");
        write_script(runtime_bin() + "/npm",
                     "#!/usr/bin/env node\n" + std::string(npm_shell_body) + "\n");
    }

    // The tool as npm installs it, a "#!/usr/bin/env node" script run by the fake node above
    // (so install_runtime must have been called).
    void install_tool(std::string_view shell_body) const {
        write_script(tool_path(), "#!/usr/bin/env node\n" + std::string(shell_body) + "\n");
    }

  private:
    TempDir home_;
    ScopedEnv env_home_;
};

// A folder of programs for PATH, holding only what the test puts there.
class FakePath {
  public:
    explicit FakePath(std::string_view inherited_tail = "")
        : env_path_("PATH", (dir_.path() + std::string(inherited_tail)).c_str()) {}
    const std::string& dir() const { return dir_.path(); }
    void add(std::string_view name, std::string_view shell_body) const {
        write_script(dir_ / name, "#!/bin/sh\n" + std::string(shell_body) + "\n");
    }

  private:
    TempDir dir_;
    ScopedEnv env_path_;
};

}  // namespace vd::test
