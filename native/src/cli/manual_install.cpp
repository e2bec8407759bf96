/*
 * Builds the npm line a user can paste into a terminal, from the same arguments cli_install passes
 * to npm. Whether npm answered only sets needs_node; the line is built either way.
 */
#include "cli/manual_install.hpp"

#include "cli/cli_install.hpp"
#include "cli/npm.hpp"
#include "node_install/user_paths.hpp"

namespace vd {

std::string shell_word(std::string_view text) {
    // Empty text is quoted too, because a bare empty word would vanish from the line.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789@%+=:,./_-") == std::string_view::npos;
    if (plain)
        return std::string(text);
    std::string quoted = "'";
    for (char c : text) {
        // A single-quoted word cannot hold a single quote, so it's becomes 'it'\''s': close,
        // escaped quote, reopen.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

Json manual_install_json(bool npm_runs) {
    std::string line;
    if (auto dir = node_dir(); dir && npm_cmd_path())
        line = "PATH=" + shell_word(*dir + "/bin") + ":\"$PATH\" ";
    line += "npm";
    // Without a home folder cli_install cannot run either; the tool's usual place is shown.
    const std::string prefix = cli_prefix().value_or("~/.verdalune/cli");
    for (const std::string& arg : cli_install_args(prefix)) {
        // Left bare because the shell does not expand a quoted ~.
        const bool home_relative = arg.starts_with("~/") && !cli_prefix();
        line += " " + (home_relative ? arg : shell_word(arg));
    }
    return Json{{"needs_node", !npm_runs}, {"command", line}};
}

Json manual_install() {
    return manual_install_json(npm_status().value("status", "") == "available");
}

}  // namespace vd
