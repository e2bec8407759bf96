/*
 * Tests reveal_path, which shows a file or folder in the desktop's file manager. It first asks
 * over the session bus through gdbus and falls back to xdg-open when that fails. Small scripts
 * take the place of both programs and write down their arguments, which the tests compare;
 * file_uri, which builds the address sent over the bus, is tested on its own.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/paths.hpp"
#include "fs_commands/reveal.hpp"
#include "support/commands.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Stand-ins for the bus clients and xdg-open that record their arguments, one per line.
class Reveal : public ::testing::Test {
  protected:
    // Declared first because the two variables below are built from its path.
    TempDir tmp;
    test::ScopedEnv home{"HOME", (tmp / "home").c_str()};
    // PATH holds this folder alone, so a program looked up by name is either one of the scripts or
    // not found.
    test::ScopedEnv path{"PATH", (tmp / "bin").c_str()};

    // The script must manage with what the shell has built in, as PATH offers no other tools. The
    // exit code decides whether the caller sees success.
    void fake(const std::string& program, int exit_code) {
        const std::string script = tmp / ("bin/" + program);
        write_file(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                               (tmp / (program + ".args")) + "\"\nexit " +
                               std::to_string(exit_code) + "\n");
        ::chmod(script.c_str(), 0755);
    }
    // Waits (bounded) for a detached child to leave its record.
    std::string recorded(const std::string& program) {
        const std::string file = tmp / (program + ".args");
        // Waits up to 5 seconds, 500 rounds of 10 ms.
        for (int i = 0; i < 500 && !is_regular_file(file); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The shell creates the file before it writes to it, so its content gets a moment to
        // arrive.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return is_regular_file(file) ? read_file(file) : "<not run>";
    }
};

TEST(FileUri, EscapesEverythingButUnreservedAndSlash) {
    // Escaping works on bytes: "é" is two bytes in UTF-8 and becomes %C3%A9.
    EXPECT_EQ(file_uri("/a b/c'%,\\d/é"), "file:///a%20b/c%27%25%2C%5Cd/%C3%A9");
}

TEST_F(Reveal, MissingPathIsRefused) {
    auto outcome = test::call("reveal_path", Json{{"path", tmp / "nope"}});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().text, "path does not exist: " + (tmp / "nope"));
}

TEST_F(Reveal, FileIsShownInItsFolderOverTheBus) {
    write_file(tmp / "docs/a b.md", "");
    fake("gdbus", 0);
    fake("xdg-open", 0);
    auto outcome = test::call("reveal_path", Json{{"path", tmp / "docs/a b.md"}});
    ASSERT_TRUE(outcome.ok()) << outcome.error().text;
    // Read without waiting, so gdbus must have ended before the command answers. The blank line at
    // the end is an empty last argument.
    EXPECT_EQ(
        read_file(tmp / "gdbus.args"),
        "call\n--session\n--timeout\n5\n--dest\norg.freedesktop.FileManager1\n--object-path\n"
        "/org/freedesktop/FileManager1\n--method\norg.freedesktop.FileManager1.ShowItems\n['" +
            file_uri(tmp / "docs/a b.md") + "']\n\n");
    EXPECT_FALSE(path_exists(tmp / "xdg-open.args"));
}

TEST_F(Reveal, FolderIsOpenedWithShowFolders) {
    test::make_dirs(tmp / "docs");
    fake("gdbus", 0);
    ASSERT_TRUE(test::call("reveal_path", Json{{"path", tmp / "docs"}}).ok());
    EXPECT_NE(read_file(tmp / "gdbus.args")
                  .find("FileManager1.ShowFolders\n['" + file_uri(tmp / "docs") + "']"),
              std::string::npos);
}

// Handing the script itself to xdg-open could run it, so only its folder may be passed on.
TEST_F(Reveal, WithoutAFileManagerOnTheBusTheContainingFolderIsOpenedNeverTheFile) {
    write_file(tmp / "docs/run-me.sh", "#!/bin/sh\ntouch ran\n");
    fake("gdbus", 1);
    fake("xdg-open", 0);
    ASSERT_TRUE(test::call("reveal_path", Json{{"path", tmp / "docs/run-me.sh"}}).ok());
    EXPECT_EQ(recorded("xdg-open"), (tmp / "docs") + "\n");
}

TEST_F(Reveal, NothingToStartIsReported) {
    write_file(tmp / "docs/a.md", "");
    // An empty program folder: neither gdbus nor xdg-open can be found, and the error names the
    // last one tried.
    test::make_dirs(tmp / "bin");
    auto outcome = test::call("reveal_path", Json{{"path", tmp / "docs/a.md"}});
    ASSERT_FALSE(outcome.ok());
    // The page says "Couldn't open file manager: " before it; the text says the rest once.
    EXPECT_EQ(outcome.error().text, "start xdg-open: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace vd
