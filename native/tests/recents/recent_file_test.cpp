/*
 * Checks the text form of the recent list in both directions: the writer's exact bytes, the
 * reader's choice between taking a file whole and refusing it whole, and the message for a single
 * bad entry. The file reader answers a breach with no value and no cause, while the entry reader
 * names the fault in the words that the command's argument error puts after its prefix.
 */
#include <gtest/gtest.h>

#include "fs_commands/recent_entry.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

RecentEntry entry(std::string path, bool pinned = false) {
    return RecentEntry{path, "Name of " + path, "2026-12-15T10:00:00.000Z", pinned};
}

TEST(RecentFileText, IsTwoSpacePrettyJsonWithKeysInOrderAndNoFinalLineFeed) {
    EXPECT_EQ(recents_file_text({}), "[]");
    EXPECT_EQ(recents_file_text({entry("/a", true), entry("/b")}),
              "[\n"
              "  {\n"
              "    \"path\": \"/a\",\n"
              "    \"display_name\": \"Name of /a\",\n"
              "    \"last_opened_at\": \"2026-12-15T10:00:00.000Z\",\n"
              "    \"pinned\": true\n"
              "  },\n"
              "  {\n"
              "    \"path\": \"/b\",\n"
              "    \"display_name\": \"Name of /b\",\n"
              "    \"last_opened_at\": \"2026-12-15T10:00:00.000Z\",\n"
              "    \"pinned\": false\n"
              "  }\n"
              "]");
}

TEST(RecentFileText, EscapesOnlyWhatJsonRequires) {
    const RecentEntry odd{"/q\"b\\s\b\f\n\r\t\x01\x1f\x7f/é/日本/😀", "", "", false};
    const std::string text = recents_file_text({odd});
    // The expected text changes from a raw literal to a plain one, because \x7f would be four
    // ordinary characters in a raw literal.
    EXPECT_NE(text.find(R"("path": "/q\"b\\s\b\f\n\r\t\u0001\u001f)"
                        "\x7f/é/日本/😀\""),
              std::string::npos)
        << text;
    const auto back = parse_recents_file(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->at(0).path, odd.path);
}

TEST(RecentFileReader, AcceptsWhatTheRulesAllow) {
    // Blank space around the array, free member order, an unknown member and an absent pinned are
    // all allowed. The repeated x sits inside the unknown member, so it does no harm, unlike a
    // repeated path in the next test.
    const auto read = parse_recents_file(
        " \n\t[ {\"pinned\": true, \"last_opened_at\": \"t\", \"extra\": {\"x\": 1, \"x\": 2},"
        "  \"display_name\": \"D\", \"path\": \"/p\"},"
        " {\"path\": \"/q\", \"display_name\": \"E\", \"last_opened_at\": \"u\"} ] \r\n ");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 2u);
    EXPECT_EQ(to_json_text(to_json(*read)),
              R"([{"path":"/p","display_name":"D","last_opened_at":"t","pinned":true},)"
              R"({"path":"/q","display_name":"E","last_opened_at":"u","pinned":false}])");
    // An empty array is a valid list of nothing, which differs from the missing value that a
    // refused file gives.
    EXPECT_EQ(parse_recents_file("[]")->size(), 0u);
}

TEST(RecentFileReader, RefusesTheWholeFileForAnyBreach) {
    // Valid as an array element even without pinned, so a case built from it fails for what is
    // changed around it. A good entry followed by [] shows that one bad element refuses its good
    // neighbour too.
    const std::string good = R"({"path":"/p","display_name":"D","last_opened_at":"t"})";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty file", ""},
        {"not JSON", "recent projects"},
        {"not an array", good},
        {"trailing text", "[" + good + "] x"},
        {"second value", "[" + good + "][]"},
        {"truncated", "[" + good},
        {"byte-order mark", "\xEF\xBB\xBF[" + good + "]"},
        {"not UTF-8", "[{\"path\":\"/\xff\",\"display_name\":\"D\",\"last_opened_at\":\"t\"}]"},
        {"member given twice",
         R"([{"path":"/p","path":"/q","display_name":"D","last_opened_at":"t"}])"},
        {"missing last_opened_at", R"([{"path":"/p","display_name":"D"}])"},
        {"path not a string", R"([{"path":5,"display_name":"D","last_opened_at":"t"}])"},
        {"pinned not a boolean",
         R"([{"path":"/p","display_name":"D","last_opened_at":"t","pinned":"yes"}])"},
        {"pinned null", R"([{"path":"/p","display_name":"D","last_opened_at":"t","pinned":null}])"},
        {"entry not an object", "[" + good + ", []]"},
        {"comment", "[" + good + "] // note"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_FALSE(parse_recents_file(text).has_value()) << name;
}

TEST(RecentEntryReader, NamesTheFirstFaultAsTheArgumentErrorDoes) {
    // A wrong type is reported ahead of a missing field: {"pinned":{},"path":"/p"} lacks two
    // fields, yet the answer is about the map. With several fields missing, as in {}, path is
    // named first.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {R"({"display_name":"D","last_opened_at":"t"})", "missing field `path`"},
        {R"({"path":"/p","last_opened_at":"t"})", "missing field `display_name`"},
        {R"({"path":"/p","display_name":"D"})", "missing field `last_opened_at`"},
        {R"({})", "missing field `path`"},
        {R"({"path":5,"display_name":"D","last_opened_at":"t"})",
         "invalid type: integer `5`, expected a string"},
        {R"({"display_name":null,"path":true})", "invalid type: null, expected a string"},
        {R"({"path":"/p","display_name":"D","last_opened_at":["t"]})",
         "invalid type: sequence, expected a string"},
        {R"({"path":"/p","display_name":"D","last_opened_at":"t","pinned":"true"})",
         "invalid type: string \"true\", expected a boolean"},
        {R"({"path":"/p","display_name":"D","last_opened_at":"t","pinned":1.5})",
         "invalid type: floating point `1.5`, expected a boolean"},
        {R"({"pinned":{},"path":"/p"})", "invalid type: map, expected a boolean"},
    };
    for (const auto& [text, cause] : cases) {
        auto read = read_recent_entry(test::json(text));
        ASSERT_FALSE(read.ok()) << text;
        EXPECT_EQ(read.error(), cause) << text;
    }
}

}  // namespace
}  // namespace vd
