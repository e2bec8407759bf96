#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "main/local_file_open.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

TEST(LocalFileOpen, FilesTheDesktopWouldRunAreRevealed) {
    struct Case {
        const char* name;
        bool executable;
        bool runs;
    };
    const Case cases[] = {
        {"_assets/manual.pdf", false, false},   {"_assets/photo.PNG", false, false},
        {"_assets/notes", false, false},        {"_assets/trailing.", false, false},
        {"_assets/install.sh", false, true},    {"_assets/Launcher.DESKTOP", false, true},
        {"_assets/tool.AppImage", false, true}, {"_assets/setup.exe", false, true},
        {"_assets/build.py", false, true},      {"_assets/report.pdf", true, true},
        {"_assets/no-extension", true, true},   {"sh.d/readme.txt", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop_would_run(c.name, c.executable), c.runs) << c.name;
}

TEST(LocalFileOpen, OnlyRegularFilesInsideADocsRootAreHandedOver) {
    test::TempDir dir;
    const std::string docs = dir / "p/.project/docs";
    test::write_file(docs + "/_assets/manual.pdf", "%PDF");
    test::write_file(docs + "/_assets/run-me.pdf", "#!/bin/sh\n");
    ASSERT_EQ(::chmod((docs + "/_assets/run-me.pdf").c_str(), 0755), 0);
    test::write_file(dir / "secret.pdf", "%PDF");
    test::make_symlink(dir / "secret.pdf", docs + "/_assets/link.pdf");
    test::make_dirs(docs + "/guide");

    auto open = plan_local_file_open(docs + "/_assets/manual.pdf");
    ASSERT_TRUE(open) << open.error().text;
    EXPECT_EQ(open->action, LocalFileAction::Open);
    EXPECT_EQ(open->path, docs + "/_assets/manual.pdf");

    auto reveal = plan_local_file_open(docs + "/guide/../_assets/run-me.pdf");
    ASSERT_TRUE(reveal) << reveal.error().text;
    EXPECT_EQ(reveal->action, LocalFileAction::Reveal);
    EXPECT_EQ(reveal->path, docs + "/_assets/run-me.pdf");

    for (const std::string& refused :
         {docs + "/_assets/link.pdf", docs + "/../../secret.pdf", dir / "secret.pdf",
          docs + "/_assets", docs + "/_assets/missing.pdf",
          std::string("relative/.project/docs/a")}) {
        EXPECT_FALSE(plan_local_file_open(refused)) << refused;
    }
    EXPECT_FALSE(plan_local_file_open(docs + std::string("/_assets/manual.pdf\0.sh", 23)));
}

}  // namespace
}  // namespace vd
