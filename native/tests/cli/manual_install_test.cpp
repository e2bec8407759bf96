/*
 * Checks the npm line offered for a manual installation, first the quoting of single words and
 * then the whole command as JSON. The second test compares the line before and after a runtime is
 * put into the test's home, because the runtime's bin folder must then lead PATH.
 */
#include "cli/manual_install.hpp"

#include <gtest/gtest.h>

#include "cli_home.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

TEST(ManualInstall, ShellWordsQuoteOnlyWhatAShellWouldRead) {
    // A single quote cannot stand inside single quotes, so the word is closed, an escaped quote
    // added and the word reopened: o'neil becomes 'o'\''neil'. Empty text still needs '' or the
    // argument would vanish from the line.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/ana/.verdalune/cli", "/home/ana/.verdalune/cli"},
        {"@verdalune-labs/cli", "@verdalune-labs/cli"},
        {"--foreground-scripts", "--foreground-scripts"},
        {"/home/Ana Lima/.verdalune/cli", "'/home/Ana Lima/.verdalune/cli'"},
        {"/home/o'neil", "'/home/o'\\''neil'"},
        {"/home/$USER;rm", "'/home/$USER;rm'"},
        {"", "''"},
    };
    for (const auto& [text, word] : cases)
        EXPECT_EQ(shell_word(text), word) << text;
}

// The line installs where cli_install does, with the npm cli_install would run.
TEST(ManualInstall, NamesTheProgramsOwnPrefixAndTheNpmThatRunsHere) {
    test::CliHome home;
    const std::string tail =
        " install --prefix " + home.cli_prefix() + " @verdalune-labs/cli --foreground-scripts";
    // The flag changes needs_node and leaves the command as it is.
    EXPECT_EQ(manual_install_json(false), Json({{"needs_node", true}, {"command", "npm" + tail}}));
    EXPECT_EQ(manual_install_json(true), Json({{"needs_node", false}, {"command", "npm" + tail}}));

    // $PATH stays unexpanded in double quotes, so the user's shell fills it in when the line is
    // run.
    home.install_runtime("echo 10.9.2");
    EXPECT_EQ(manual_install_json(true),
              Json({{"needs_node", false},
                    {"command", "PATH=" + home.runtime_bin() + ":\"$PATH\" npm" + tail}}));
    // Through the command, npm of that runtime answers.
    EXPECT_EQ(test::call("cli_manual_install").value()["needs_node"], Json(false));
}

}  // namespace
}  // namespace vd
