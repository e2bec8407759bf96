#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "dispatch/command_args.hpp"
#include "support/commands.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

bool names_a_path(const std::string& key) {
    for (const char* path_key :
         {"path", "paths", "projectRoot", "relPath", "parentRel", "parentDocRel", "srcRel",
          "destParentRel", "parentDir", "filename", "name", "entry"}) {
        if (key == path_key)
            return true;
    }
    return false;
}

// A well-formed value of each kind; texts name a real folder so only the NUL can be refused.
Json value_of(ArgKind kind, const std::string& text) {
    switch (kind) {
        case ArgKind::Text:
        case ArgKind::OptionalText:
            return text;
        case ArgKind::Flag:
            return false;
        case ArgKind::OptionalCount:
        case ArgKind::Index:
            return 0;
        case ArgKind::TextList:
            return Json::array({text});
        case ArgKind::RecentEntry:
            return Json{{"path", text},
                        {"display_name", "p"},
                        {"last_opened_at", "2026-01-01T00:00:00Z"},
                        {"pinned", false}};
    }
    return nullptr;
}

// The file system reads a path up to its first NUL: "<folder>\0/../outside" would act on the
// folder itself, and a tree walk of such a root never ended. Every command refuses such a path
// before looking at it.
TEST(PathArguments, EveryCommandRefusesAPathHoldingNul) {
    test::TempDir tmp;
    const std::string held = tmp.path() + std::string("\0/../outside", 12);
    int checked = 0;
    for (const CommandSpec& row : test::core_commands().rows()) {
        for (const ArgSpec& nul_arg : row.args) {
            if (!names_a_path(nul_arg.key))
                continue;
            Json args = Json::object();
            for (const ArgSpec& arg : row.args)
                args[arg.key] = value_of(arg.kind, &arg == &nul_arg ? held : tmp.path());
            auto answer = test::call(row.name, args);
            ASSERT_FALSE(answer) << row.name << " " << nul_arg.key;
            EXPECT_EQ(answer.error().text, "invalid args `" + nul_arg.key + "` for command `" +
                                               row.name + "`: " + kNulInPathCause)
                << row.name;
            ++checked;
        }
    }
    EXPECT_GT(checked, 40);
    // Nothing was made beside the folder either.
    EXPECT_FALSE(path_exists(tmp.path() + "/../outside"));
}

}  // namespace
}  // namespace vd
