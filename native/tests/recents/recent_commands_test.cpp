/*
 * Runs the recent-project commands from JSON arguments to the answer, the file on disk and the
 * event sent to the sink. The fixture gives each test its own home folder, store path and event
 * count. Tests go through run() and compare the answer text, the bytes of recent.json and the
 * number of recents-changed events. The shared rule is that a change which reaches the disk raises
 * one event, while a refused or failed one raises none and leaves the stored bytes alone.
 */
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "support/commands.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::json;
using test::make_dirs;
using test::read_file;
using test::RecordingSink;
using test::ScopedEnv;
using test::TempDir;
using test::write_file;

Json entry(const std::string& path, const std::string& name, bool pinned = false) {
    return Json{{"path", path},
                {"display_name", name},
                {"last_opened_at", "2026-12-15T16:00:00.000Z"},
                {"pinned", pinned}};
}

// Member order matters here: home_env and store read home while they are built, and file reads
// store, so home must stay first. Destruction runs backwards, so the environment guard goes before
// the folder it points to.
class RecentCommands : public ::testing::Test {
  protected:
    Result<Json> run(const std::string& name, Json args = Json::object()) {
        return call(name, std::move(args), &sink);
    }
    Result<Json> push(const Json& e) { return run("push_recent", Json{{"entry", e}}); }
    // Uses EXPECT and not ASSERT because a fatal assertion may stand only in a function that
    // returns void. On failure it gives an empty text, so the caller's comparison fails as well
    // and the test runs on.
    std::string answer_text(const Result<Json>& outcome) {
        EXPECT_TRUE(outcome.ok()) << (outcome ? "" : outcome.error().text);
        return outcome ? to_json_text(*outcome) : "";
    }
    size_t raised() const { return sink.count("recents-changed"); }

    TempDir home;
    ScopedEnv home_env{"HOME", home.path().c_str()};
    const std::string store = home / ".verdalune/docs-app";
    const std::string file = store + "/recent.json";
    RecordingSink sink;
};

TEST_F(RecentCommands, NoFileListsEmptyAndMakesTheFoldersButNotTheFile) {
    EXPECT_EQ(answer_text(run("list_recent")), "[]");
    EXPECT_TRUE(fs::is_directory(store));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(raised(), 0u);
}

TEST_F(RecentCommands, PushWritesTheFileExactlyAndRaisesAfterEachWrite) {
    EXPECT_EQ(answer_text(push(entry("/w/a", "A"))),
              R"([{"path":"/w/a","display_name":"A","last_opened_at":"2026-12-15T16:00:00.000Z",)"
              R"("pinned":false}])");
    EXPECT_EQ(raised(), 1u);
    // The second name holds quotes and a line feed to show how they are escaped in the file. Newer
    // entries go on top, so /w/b comes before /w/a below.
    ASSERT_TRUE(push(entry("/w/b", "B \"quoted\"\n", true)).ok());
    EXPECT_EQ(raised(), 2u);
    EXPECT_EQ(read_file(file),
              "[\n"
              "  {\n"
              "    \"path\": \"/w/b\",\n"
              "    \"display_name\": \"B \\\"quoted\\\"\\n\",\n"
              "    \"last_opened_at\": \"2026-12-15T16:00:00.000Z\",\n"
              "    \"pinned\": true\n"
              "  },\n"
              "  {\n"
              "    \"path\": \"/w/a\",\n"
              "    \"display_name\": \"A\",\n"
              "    \"last_opened_at\": \"2026-12-15T16:00:00.000Z\",\n"
              "    \"pinned\": false\n"
              "  }\n"
              "]");
    ASSERT_TRUE(run("remove_recent", Json{{"path", "/w/b"}}).ok());
    ASSERT_TRUE(run("remove_recent", Json{{"path", "/w/a"}}).ok());
    EXPECT_EQ(read_file(file), "[]");
    EXPECT_EQ(raised(), 4u);
    for (const auto& [name, payload] : sink.events())
        EXPECT_TRUE(payload.is_null()) << name;
}

TEST_F(RecentCommands, PushOfAKnownProjectMovesItUpAndKeepsItsPin) {
    ASSERT_TRUE(push(entry("/w/a", "A")).ok());
    ASSERT_TRUE(push(entry("/w/b", "B")).ok());
    ASSERT_TRUE(run("set_pinned", Json{{"path", "/w/a"}, {"pinned", true}}).ok());
    // The pushed entry says pinned false, the default of entry(), yet the answer must show true:
    // the pin set earlier wins over the one in the argument. Name and time do come from the new
    // entry.
    Json renamed = entry("/w/a", "A renamed");
    renamed["last_opened_at"] = "2026-12-16T09:00:00.000Z";
    const auto answer = push(renamed);
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(to_json_text((*answer)[0]),
              R"({"path":"/w/a","display_name":"A renamed",)"
              R"("last_opened_at":"2026-12-16T09:00:00.000Z","pinned":true})");
    EXPECT_EQ((*answer)[1]["path"], "/w/b");
    EXPECT_EQ(answer_text(run("list_recent")), to_json_text(*answer));
}

TEST_F(RecentCommands, EntryArgumentErrorsNameTheCauseAndChangeNothing) {
    const std::string head = "invalid args `entry` for command `push_recent`: ";
    const std::vector<std::pair<Json, std::string>> cases = {
        {Json::object(), "command push_recent missing required key entry"},
        {json(R"({"entry": null})"), "invalid type: null, expected struct RecentEntry"},
        {json(R"({"entry": "/w/a"})"),
         "invalid type: string \"/w/a\", expected struct RecentEntry"},
        {json(R"({"entry": [1]})"), "invalid type: sequence, expected struct RecentEntry"},
        {json(R"({"entry": {"path": "/w/a", "display_name": "A"}})"),
         "missing field `last_opened_at`"},
        {json(R"({"entry": {"path": 7, "display_name": "A", "last_opened_at": "t"}})"),
         "invalid type: integer `7`, expected a string"},
        {json(R"({"entry": {"path": "/w", "display_name": "A", "last_opened_at": "t",
                            "pinned": "yes"}})"),
         "invalid type: string \"yes\", expected a boolean"},
    };
    for (const auto& [args, cause] : cases) {
        auto outcome = run("push_recent", args);
        ASSERT_FALSE(outcome.ok()) << args.dump();
        EXPECT_EQ(outcome.error().text, head + cause);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(raised(), 0u);
}

// Member order in the argument is free and unknown members are ignored; the answer puts the known
// ones in the fixed order and fills in pinned as false.
TEST_F(RecentCommands, EntryWithoutPinnedOrWithExtraMembersIsAccepted) {
    EXPECT_EQ(answer_text(push(json(
                  R"({"last_opened_at": "t", "path": "/w/a", "extra": 1, "display_name": "A"})"))),
              R"([{"path":"/w/a","display_name":"A","last_opened_at":"t","pinned":false}])");
}

TEST_F(RecentCommands, ChangesThatMatchNothingStillRewriteAndRaise) {
    // Hand-written, with a member this program does not know: the rewrite drops it.
    write_file(file, R"([{"path":"/w/a","display_name":"A","last_opened_at":"t","note":"x"}])"
                     "\n");
    const std::string unchanged = R"([{"path":"/w/a","display_name":"A","last_opened_at":"t",)"
                                  R"("pinned":false}])";
    const std::string written =
        "[\n  {\n    \"path\": \"/w/a\",\n    \"display_name\": \"A\",\n"
        "    \"last_opened_at\": \"t\",\n    \"pinned\": false\n  }\n]";
    // /w/A differs from /w/a in case alone, and /w/a/ below by its last slash, so neither matches.
    // The write still happens: the note member and the final line feed are gone afterwards.
    EXPECT_EQ(answer_text(run("set_pinned", Json{{"path", "/w/A"}, {"pinned", true}})), unchanged);
    EXPECT_EQ(read_file(file), written);
    EXPECT_EQ(raised(), 1u);
    EXPECT_EQ(answer_text(run("remove_recent", Json{{"path", "/w/a/"}})), unchanged);
    EXPECT_EQ(raised(), 2u);
}

TEST_F(RecentCommands, DamagedFileReadsAsEmptyAndIsKeptAsideBeforeBeingReplaced) {
    // The first lacks last_opened_at, the second has text after the array, the third names path
    // twice. Any of these spoils the whole file, so no entry is rescued from it.
    const std::vector<std::string> damaged = {
        R"([{"path":"/w/a","display_name":"A"}])",
        R"([{"path":"/w/a","display_name":"A","last_opened_at":"t","pinned":true}] trailing)",
        R"([{"path":"/w/a","path":"/w/b","display_name":"A","last_opened_at":"t"}])",
    };
    for (const std::string& content : damaged) {
        write_file(file, content);
        EXPECT_EQ(answer_text(run("list_recent")), "[]") << content;
        // Listing repairs nothing: the damaged bytes stay until a change has to write.
        EXPECT_EQ(read_file(file), content);
        ASSERT_TRUE(push(entry("/w/new", "New")).ok());
        // From the second round on, a copy from the round before is already there, so this also
        // shows that a newer damaged file replaces an older copy.
        EXPECT_EQ(read_file(file + ".bak"), content);
        EXPECT_EQ(answer_text(run("list_recent")),
                  "[" + to_json_text(entry("/w/new", "New")) + "]");
    }
    // A readable file is replaced without touching the copy.
    ASSERT_TRUE(push(entry("/w/other", "Other")).ok());
    EXPECT_EQ(read_file(file + ".bak"), damaged.back());
}

TEST_F(RecentCommands, FailedWriteKeepsTheFormerContentAndRaisesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string checked_file;
        std::string error;
    };
    // The first case puts a plain file where the folder belongs, the second a folder where
    // recent.json belongs, and the third a folder at the .bak path. In the third, replacing
    // recent.json would destroy content that has no copy yet, so the command must fail instead.
    const std::vector<Case> cases = {
        {"store folder replaced by a file", [&] { write_file(store, "not a folder"); }, store,
         "Not a directory (os error 20)"},
        {"recent.json is a folder", [&] { write_file(file + "/inside", "kept"); }, file + "/inside",
         "Is a directory (os error 21)"},
        {"damaged file whose copy cannot be made",
         [&] {
             write_file(file, "{damaged");
             write_file(file + ".bak/inside", "kept");
         },
         file, "Is a directory (os error 21)"},
    };
    const std::vector<std::pair<std::string, Json>> commands = {
        {"push_recent", Json{{"entry", entry("/w/a", "A")}}},
        {"remove_recent", Json{{"path", "/w/a"}}},
        {"set_pinned", Json{{"path", "/w/a"}, {"pinned", true}}},
    };
    for (const Case& c : cases) {
        // Each case leaves an obstacle in the tree, so the folder is rebuilt before the next one
        // is arranged.
        fs::remove_all(home / ".verdalune");
        make_dirs(home / ".verdalune");
        c.arrange();
        const std::string before = read_file(c.checked_file);
        for (const auto& [name, args] : commands) {
            auto outcome = run(name, args);
            ASSERT_FALSE(outcome.ok()) << c.name << ", " << name;
            EXPECT_EQ(outcome.error().text, c.error) << c.name << ", " << name;
            EXPECT_EQ(read_file(c.checked_file), before) << c.name << ", " << name;
        }
        EXPECT_EQ(answer_text(run("list_recent")), "[]") << c.name;
    }
    EXPECT_EQ(raised(), 0u);
}

TEST_F(RecentCommands, WithoutAHomeFolderListingIsEmptyAndChangesFail) {
    // This guard overrides the HOME value that the fixture set. Without a home folder a listing
    // can still answer, but a change has nowhere to write and must report that.
    ScopedEnv no_home("HOME", "");
    EXPECT_EQ(answer_text(run("list_recent")), "[]");
    for (const auto& [name, args] : std::vector<std::pair<std::string, Json>>{
             {"push_recent", Json{{"entry", entry("/w/a", "A")}}},
             {"remove_recent", Json{{"path", "/w/a"}}},
             {"set_pinned", Json{{"path", "/w/a"}, {"pinned", false}}}}) {
        auto outcome = run(name, args);
        ASSERT_FALSE(outcome.ok()) << name;
        EXPECT_EQ(outcome.error().text, "no home dir");
    }
    EXPECT_EQ(raised(), 0u);
}

TEST_F(RecentCommands, LimitHoldsThroughTheCommands) {
    // 25 pushes meet a limit of 20. The 3 pinned entries are the oldest and still stay, which
    // leaves 17 places for plain ones: numbers 21 down to 5 at positions 0 to 16, while 0 to 4 are
    // dropped. The pinned ones follow at 17 to 19.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(push(entry("/pinned/" + std::to_string(i), "P", true)).ok());
    for (int i = 0; i < 22; ++i)
        ASSERT_TRUE(push(entry("/plain/" + std::to_string(i), "U")).ok());
    const auto answer = run("list_recent");
    ASSERT_TRUE(answer.ok());
    ASSERT_EQ(answer->size(), 20u);
    EXPECT_EQ((*answer)[0]["path"], "/plain/21");
    EXPECT_EQ((*answer)[16]["path"], "/plain/5");
    EXPECT_EQ((*answer)[17]["path"], "/pinned/2");
    EXPECT_EQ((*answer)[19]["path"], "/pinned/0");
}

}  // namespace
}  // namespace vd
