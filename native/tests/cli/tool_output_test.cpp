/*
 * Checks the functions that turn the tool's printed text into values, with fixed strings and no
 * process. The version, the account state and the repository list are each read from text that may
 * also hold notices, odd spacing or missing parts. The tables show which faults are passed over
 * and which become an answer such as "logged_out" or a named parse error.
 */
#include <gtest/gtest.h>

#include "cli/tool_output.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using test::json;

TEST(CliVersion, FirstPieceOfThreeOrMoreNumericParts) {
    struct Case {
        const char* output;
        const char* expected;  // nullptr: no version
    };
    // A piece counts as a whole or not at all: "v1.4.0" starts with a letter, "1.4" has two parts
    // and "1..4.0" has an empty one. A piece that fails does not end the search, so after "1.4.0a"
    // the later "2.3.4" is found.
    const Case cases[] = {
        {"verdalune 1.4.0 (build 7f3a)\n", "1.4.0"},
        {"version\t0.9.5\n", "0.9.5"},
        {"tool 2.0.0.1", "2.0.0.1"},
        {"v1.4.0", nullptr},
        {"1.4 only", nullptr},
        {"1..4.0", nullptr},
        {"1.4.0a then 2.3.4", "2.3.4"},
        {"name\u00a03.2.1", "3.2.1"},  // separated by a no-break space
        {"", nullptr},
    };
    for (const Case& c : cases) {
        auto version = parse_cli_version(c.output);
        // A null expectation is handled apart, because a std::string must not be built from a null
        // pointer.
        if (c.expected) {
            EXPECT_EQ(version, std::optional<std::string>(c.expected)) << c.output;
        } else {
            EXPECT_EQ(version, std::nullopt) << c.output;
        }
    }
}

TEST(Whoami, AccountFromTheToolsText) {
    struct Case {
        const char* out;
        const char* err;
        bool exited_ok;
        const char* expected;
    };
    // A missing label gives null, but "@@@" gives an empty handle: the line was found and had a
    // value, and only then were its signs removed. A signed-out phrase in either stream, in any
    // mix of case, or a failed exit outweighs a handle that is present.
    const Case cases[] = {
        {"Handle: @@alice\nEmail:   a@example.org  \nOrgs: acme,, beta ,\n", "", true,
         R"({"status":"logged_in","handle":"alice","email":"a@example.org","orgs":["acme","beta"]})"},
        {"  Handle:  bob\r\n", "", true,
         R"({"status":"logged_in","handle":"bob","email":null,"orgs":[]})"},
        // An empty value is passed over in favour of a later line with the same label.
        {"Handle:\nHandle: @carol\n", "", true,
         R"({"status":"logged_in","handle":"carol","email":null,"orgs":[]})"},
        {"Handle: @@@\n", "", true, R"({"status":"logged_in","handle":"","email":null,"orgs":[]})"},
        // Labels are case-sensitive.
        {"handle: dave\nemail: d@example.org\n", "", true,
         R"({"status":"logged_in","handle":null,"email":null,"orgs":[]})"},
        // The label may come from standard error too.
        {"", "Email: e@example.org\n", true,
         R"({"status":"logged_in","handle":null,"email":"e@example.org","orgs":[]})"},
        {"You are NOT Logged In.\nHandle: @eve\n", "", true, R"({"status":"logged_out"})"},
        {"Handle: @eve\n", "Not Signed In", true, R"({"status":"logged_out"})"},
        {"Handle: @eve\n", "", false, R"({"status":"logged_out"})"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(account_status_from_whoami(c.out, c.err, c.exited_ok), json(c.expected))
            << c.out << "|" << c.err;
    }
}

TEST(RepoList, ReadsTheArrayAfterNotices) {
    // Reading starts at the first "[", so the notice before it is skipped, and the line breaks
    // after the array do no harm.
    const auto listed = parse_repo_list(
        "Update available: 1.2.0\n"
        R"([{"folder":"docs","name":"Docs","extra":1,"project_id":"p1","tolvash_repo_id":"acme/docs"},)"
        R"( {"tolvash_repo_id":"acme/api","project_id":"p2","name":"API","folder":"api"}])"
        "\n\n");
    ASSERT_TRUE(listed.ok()) << listed.error().text;
    // Written back with the record's own keys, in its own order; unknown keys dropped.
    EXPECT_EQ(to_json_text(listed.value()),
              R"([{"tolvash_repo_id":"acme/docs","project_id":"p1","name":"Docs","folder":"docs"},)"
              R"({"tolvash_repo_id":"acme/api","project_id":"p2","name":"API","folder":"api"}])");
    // An empty list is a valid answer and not the "no JSON" fault.
    EXPECT_EQ(parse_repo_list("[]").value(), Json::array());
}

TEST(RepoList, FaultsAreNamed) {
    struct Case {
        const char* out;
        const char* expected_prefix;
    };
    // Notices are allowed before the array but not after it, so "Done." is a fault. In the notice
    // case parsing starts at "[notice]" and fails there, although a valid "[]" follows.
    const Case cases[] = {
        {"nothing to list\n", "no JSON in CLI output"},
        {"[]\nDone.\n", "failed to parse repo list: "},
        // The first "[" is taken, even inside a notice.
        {"[notice] new version\n[]", "failed to parse repo list: "},
        {R"([{"tolvash_repo_id":"a","project_id":"p","name":"n"}])",
         "failed to parse repo list: missing field `folder`"},
        {R"([{"tolvash_repo_id":5,"project_id":"p","name":"n","folder":"f"}])",
         "failed to parse repo list: invalid type: integer `5`, expected a string"},
        {R"([["a"]])",
         "failed to parse repo list: invalid type: sequence, expected struct CloudRepo"},
        {"[{", "failed to parse repo list: "},
    };
    for (const Case& c : cases) {
        auto listed = parse_repo_list(c.out);
        ASSERT_FALSE(listed.ok()) << c.out;
        // Only the start is compared, so entries that end after "repo list: " leave the parser's
        // own wording open.
        EXPECT_EQ(listed.error().text.rfind(c.expected_prefix, 0), 0u)
            << c.out << " -> " << listed.error().text;
    }
}

}  // namespace
}  // namespace vd
