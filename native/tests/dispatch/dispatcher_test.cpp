/*
 * Checks how calls are matched to a command, how their arguments are read and how each failure is
 * worded. Most cases run against a table whose handlers return the arguments they read as a JSON
 * array, so one string comparison covers lookup, reading and the answer. Further tests read single
 * keys from a call record and pass raw bytes, an unknown name and a task that answers from its own
 * thread. The error texts are compared in full, so a change of wording in the readers has to be
 * made here too.
 */
#include <gtest/gtest.h>

#include "dispatch/command_args.hpp"
#include "dispatch/command_dispatcher.hpp"
#include "support/commands.hpp"

namespace vd {
namespace {

using test::call;
using test::json;

// Rows with the argument tables of real commands whose handlers echo what was read, so the
// readers are exercised without touching any file.
const CommandTable& echo_table() {
    // Built once, on the first call, and shared by reference afterwards; the cases only read it.
    static const CommandTable table = [] {
        CommandTable t;
        auto echo = [](std::vector<ArgSpec> specs) {
            // specs is captured by value because the handler lives on in the table after this
            // lambda has returned.
            return SyncHandler([specs](const CommandArgs& args, CommandContext&) -> Result<Json> {
                Json out = Json::array();
                // The position in specs is also the index given to the readers, so the output has
                // one element per declared argument, in declared order. Keys that are not declared
                // never reach it, which is what ExtraKeysIgnored relies on.
                for (size_t i = 0; i < specs.size(); ++i) {
                    switch (specs[i].kind) {
                        case ArgKind::Text:
                            out.push_back(args.text(i));
                            break;
                        case ArgKind::OptionalText: {
                            auto v = args.optional_text(i);
                            // An empty optional is written as null to keep its place in the array.
                            // Absent and null therefore look alike: git_log with just a root and a
                            // null relPath gives ["/p",null,null].
                            out.push_back(v ? Json(*v) : Json(nullptr));
                            break;
                        }
                        case ArgKind::Flag:
                            out.push_back(args.flag(i));
                            break;
                        case ArgKind::OptionalCount: {
                            auto v = args.optional_count(i);
                            out.push_back(v ? Json(*v) : Json(nullptr));
                            break;
                        }
                        case ArgKind::Index:
                            out.push_back(args.index(i));
                            break;
                        case ArgKind::TextList:
                            out.push_back(args.text_list(i));
                            break;
                        case ArgKind::RecentEntry:
                            out.push_back(args.json(i));
                            break;
                    }
                }
                return out;
            });
        };
        auto row = [&](std::string name, std::vector<ArgSpec> specs) {
            // The same specs go to the row, where they describe the arguments, and to the handler,
            // which uses them to choose a reader for each position. Passing one list twice keeps
            // the two from drifting apart.
            t.add({std::move(name), specs, echo(specs)});
        };
        row("read_doc", {{"projectRoot", ArgKind::Text}, {"relPath", ArgKind::Text}});
        row("write_doc", {{"projectRoot", ArgKind::Text},
                          {"relPath", ArgKind::Text},
                          {"content", ArgKind::Text}});
        row("move_doc", {{"projectRoot", ArgKind::Text},
                         {"srcRel", ArgKind::Text},
                         {"destParentRel", ArgKind::Text},
                         {"destPosition", ArgKind::Index}});
        row("git_log", {{"projectRoot", ArgKind::Text},
                        {"relPath", ArgKind::OptionalText},
                        {"limit", ArgKind::OptionalCount}});
        row("git_sync_status", {{"projectRoot", ArgKind::Text}, {"fetch", ArgKind::Flag}});
        row("git_add", {{"projectRoot", ArgKind::Text}, {"paths", ArgKind::TextList}});
        row("list_recent", {});
        // The third member of the spec is a check on the value: nullopt accepts it, a string is
        // the reason for refusal. For {"entry":{}} it returns "missing field `path`", which
        // reaches the page behind the prefix naming the argument and the command. A value of the
        // wrong type, such as "x", is expected to be answered with the type error instead.
        row("push_recent", {{"entry", ArgKind::RecentEntry, [](const Json& v) {
                                 return v.contains("path")
                                            ? std::nullopt
                                            : std::optional<std::string>("missing field `path`");
                             }}});
        // An error that a handler returns reaches the page word for word, without a prefix.
        t.add({"failing", {}, SyncHandler([](const CommandArgs&, CommandContext&) -> Result<Json> {
                   return fail("it went wrong");
               })});
        // An exception must not escape the dispatcher; it is turned into an answer, here "internal
        // error: boom".
        t.add({"throwing", {}, SyncHandler([](const CommandArgs&, CommandContext&) -> Result<Json> {
                   throw std::runtime_error("boom");
               })});
        return t;
    }();
    return table;
}

// One call and its answer. The name becomes part of the test's name, so it must be unique in the
// list and hold no blanks or punctuation.
struct DispatchCase {
    const char* name;
    const char* command;
    const char* args;
    const char* expected;  // JSON text of the value, or the error text prefixed with "!"
};

class DispatchTable : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(DispatchTable, AnswersAsThePageExpects) {
    const DispatchCase& c = GetParam();
    // The args text is parsed here, so a case must hold valid JSON; number forms such as 3.0 and
    // 1e2 are written in the text because the readers tell them from integers.
    auto outcome = call(c.command, json(c.args), nullptr, &echo_table());
    const std::string expected = c.expected;
    // No JSON text starts with "!", so the mark cannot be mistaken for a value. front() needs a
    // non-empty string, so a case may not leave expected empty.
    if (expected.front() == '!') {
        // The streamed text is evaluated only when the assertion fails, which is when a value
        // exists to be dumped; the other branch does the same with the error.
        ASSERT_FALSE(outcome.ok()) << outcome->dump();
        EXPECT_EQ(outcome.error().text, expected.substr(1));
    } else {
        ASSERT_TRUE(outcome.ok()) << outcome.error().text;
        // The expected text is parsed and dumped again, so its spacing does not matter. Comparing
        // the dumps instead of the values also keeps 3 and 3.0 apart.
        EXPECT_EQ(outcome->dump(), json(c.expected).dump());
    }
}

// The number cases sit on the edges of the ranges. A limit of 4294967295 is read and 4294967296 is
// refused as an invalid value; an index is read up to 18446744073709551615. A number written with
// a fraction or exponent counts as floating point even when it is whole, so 3.0 is refused and 1e2
// is reported as `100.0`. When several arguments are wrong only the first is named: write_doc
// without relPath and content complains about relPath. The lambda at the end names each test after
// its case.
INSTANTIATE_TEST_SUITE_P(
    Readers, DispatchTable,
    ::testing::Values(
        DispatchCase{"UnknownName", "read_docs", "{}", "!Command read_docs not found"},
        DispatchCase{"NameCaseMatters", "Read_doc", "{}", "!Command Read_doc not found"},
        DispatchCase{"TrailingBlankIsPartOfName", "read_doc ", "{}",
                     "!Command read_doc  not found"},
        DispatchCase{"MissingKey", "read_doc", R"({"projectRoot":"/p"})",
                     "!invalid args `relPath` for command `read_doc`: command read_doc missing "
                     "required key relPath"},
        DispatchCase{"FirstMissingArgumentAnswers", "write_doc", R"({"projectRoot":"/p"})",
                     "!invalid args `relPath` for command `write_doc`: command write_doc missing "
                     "required key relPath"},
        DispatchCase{"NullForRequiredText", "read_doc", R"({"projectRoot":null,"relPath":"a"})",
                     "!invalid args `projectRoot` for command `read_doc`: invalid type: null, "
                     "expected a string"},
        DispatchCase{
            "StringQuotedWithEscapes", "move_doc",
            R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":"a\"b\\c\n"})",
            "!invalid args `destPosition` for command `move_doc`: invalid type: string "
            "\"a\\\"b\\\\c\\n\", expected usize"},
        DispatchCase{"NegativeIndex", "move_doc",
                     R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":-1})",
                     "!invalid args `destPosition` for command `move_doc`: invalid value: integer "
                     "`-1`, expected usize"},
        DispatchCase{"IndexZero", "move_doc",
                     R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":0})",
                     R"(["/p","a","",0])"},
        DispatchCase{
            "IndexMax", "move_doc",
            R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":18446744073709551615})",
            R"(["/p","a","",18446744073709551615])"},
        DispatchCase{"WholeFloatRefusedByIndex", "move_doc",
                     R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":3.0})",
                     "!invalid args `destPosition` for command `move_doc`: invalid type: floating "
                     "point `3.0`, expected usize"},
        DispatchCase{"LimitAbsentAndNullReadNone", "git_log",
                     R"({"projectRoot":"/p","relPath":null})", R"(["/p",null,null])"},
        DispatchCase{"LimitNullReadsNone", "git_log", R"({"projectRoot":"/p","limit":null})",
                     R"(["/p",null,null])"},
        DispatchCase{"LimitFraction", "git_log", R"({"projectRoot":"/p","limit":2.5})",
                     "!invalid args `limit` for command `git_log`: invalid type: floating point "
                     "`2.5`, expected u32"},
        DispatchCase{"LimitExponent", "git_log", R"({"projectRoot":"/p","limit":1e2})",
                     "!invalid args `limit` for command `git_log`: invalid type: floating point "
                     "`100.0`, expected u32"},
        DispatchCase{"LimitTinyFractionWithoutExponent", "git_log",
                     R"({"projectRoot":"/p","limit":1e-7})",
                     "!invalid args `limit` for command `git_log`: invalid type: floating point "
                     "`0.0000001`, expected u32"},
        // Past 64 bits the number is a double; it is named by its shortest digits, as a page's
        // JSON.stringify wrote it, not by the double's exact binary value.
        DispatchCase{
            "IndexPast64BitsIsFloatingPoint", "move_doc",
            R"({"projectRoot":"/p","srcRel":"a","destParentRel":"","destPosition":18446744073709552000})",
            "!invalid args `destPosition` for command `move_doc`: invalid type: floating point "
            "`18446744073709552000.0`, expected usize"},
        DispatchCase{"LimitAboveU32", "git_log", R"({"projectRoot":"/p","limit":4294967296})",
                     "!invalid args `limit` for command `git_log`: invalid value: integer "
                     "`4294967296`, expected u32"},
        DispatchCase{"LimitNegative", "git_log", R"({"projectRoot":"/p","limit":-1})",
                     "!invalid args `limit` for command `git_log`: invalid value: integer `-1`, "
                     "expected u32"},
        DispatchCase{"LimitMax", "git_log",
                     R"({"projectRoot":"/p","relPath":"a.md","limit":4294967295})",
                     R"(["/p","a.md",4294967295])"},
        DispatchCase{"OptionalTextWrongType", "git_log", R"({"projectRoot":"/p","relPath":7})",
                     "!invalid args `relPath` for command `git_log`: invalid type: integer `7`, "
                     "expected a string"},
        DispatchCase{"FlagFromInteger", "git_sync_status", R"({"projectRoot":"/p","fetch":1})",
                     "!invalid args `fetch` for command `git_sync_status`: invalid type: integer "
                     "`1`, expected a boolean"},
        DispatchCase{"FlagFromString", "git_sync_status", R"({"projectRoot":"/p","fetch":"true"})",
                     "!invalid args `fetch` for command `git_sync_status`: invalid type: string "
                     "\"true\", expected a boolean"},
        DispatchCase{"Flag", "git_sync_status", R"({"projectRoot":"/p","fetch":false})",
                     R"(["/p",false])"},
        DispatchCase{"EmptyList", "git_add", R"({"projectRoot":"/p","paths":[]})", R"(["/p",[]])"},
        DispatchCase{"ListElementNumber", "git_add", R"({"projectRoot":"/p","paths":["a",5]})",
                     "!invalid args `paths` for command `git_add`: invalid type: integer `5`, "
                     "expected a string"},
        DispatchCase{"ListFromMap", "git_add", R"({"projectRoot":"/p","paths":{}})",
                     "!invalid args `paths` for command `git_add`: invalid type: map, expected a "
                     "sequence"},
        DispatchCase{"TextFromSequence", "read_doc", R"({"projectRoot":[],"relPath":"a"})",
                     "!invalid args `projectRoot` for command `read_doc`: invalid type: "
                     "sequence, expected a string"},
        DispatchCase{"TextFromBoolean", "read_doc", R"({"projectRoot":true,"relPath":"a"})",
                     "!invalid args `projectRoot` for command `read_doc`: invalid type: boolean "
                     "`true`, expected a string"},
        DispatchCase{"ExtraKeysIgnored", "read_doc",
                     R"({"projectRoot":"/p","relPath":"a.md","other":1})", R"(["/p","a.md"])"},
        DispatchCase{"NoArgCommandTakesEmptyObject", "list_recent", "{}", "[]"},
        DispatchCase{"NoArgCommandIgnoresArgs", "list_recent", R"({"x":[1,2]})", "[]"},
        DispatchCase{"StructFromString", "push_recent", R"({"entry":"x"})",
                     "!invalid args `entry` for command `push_recent`: invalid type: string "
                     "\"x\", expected struct RecentEntry"},
        DispatchCase{"StructFieldMissing", "push_recent", R"({"entry":{}})",
                     "!invalid args `entry` for command `push_recent`: missing field `path`"},
        DispatchCase{"CommandErrorUnchanged", "failing", "{}", "!it went wrong"},
        DispatchCase{"ExceptionBecomesErrorText", "throwing", "{}", "!internal error: boom"}),
    [](const auto& info) { return std::string(info.param.name); });

// These readers take a key instead of a position and do not ask whether the command declares it:
// "at", "fetch" and "paths" are no arguments of git_log, yet they are read. In the errors checked
// here the record's name serves for the wording.
TEST(NamedReaders, ReadOneKeyOfTheCallByItsKind) {
    CallRecord record;
    record.name = "git_log";
    record.args = json(R"({"projectRoot":"/p","limit":null,"at":7,"fetch":"yes","paths":["a"]})");
    EXPECT_EQ(command_arg_text(record, "projectRoot").value(), "/p");
    // relPath is not in the call at all, while limit below is there as null; both read as an empty
    // optional and not as an error.
    EXPECT_EQ(command_arg_optional(record, "relPath").value(), std::nullopt);
    EXPECT_EQ(command_arg_optional_number(record, "limit").value(), std::nullopt);
    EXPECT_EQ(command_arg_optional_number(record, "at").value(), 7u);
    // The same 7 is read a second time as an index, so a reader leaves the record unchanged and
    // the kind is chosen by the function called, not stored with the value.
    EXPECT_EQ(command_arg_index(record, "at").value(), 7u);
    EXPECT_EQ(command_arg_text_list(record, "paths").value(), std::vector<std::string>{"a"});
    // A string is not converted to a boolean, whatever it says.
    auto flag = command_arg_flag(record, "fetch");
    ASSERT_FALSE(flag.ok());
    EXPECT_EQ(flag.error().text,
              "invalid args `fetch` for command `git_log`: invalid type: string \"yes\", expected "
              "a boolean");
    // Replaces the JSON object with a bytes payload, which has no keys. Even the optional reader
    // must then fail: an empty optional would claim that the key was left out, when nothing could
    // be looked up.
    record.args = std::vector<std::uint8_t>{1};
    auto bytes = command_arg_optional(record, "relPath");
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().text,
              "invalid args `relPath` for command `git_log`: command git_log expected a value for "
              "key relPath but the IPC call used a bytes payload");
}

TEST(Dispatcher, BytesPayloadNamesTheFirstKey) {
    // Set by the callback and checked at the end, because the assertions inside the callback would
    // pass unnoticed if it never ran.
    bool answered = false;
    CallRecord record;
    record.name = "read_doc";
    record.args = std::vector<std::uint8_t>{1, 2, 3};
    record.completion = std::make_shared<Completion>([&](const Result<Json>& outcome) {
        answered = true;
        ASSERT_FALSE(outcome.ok());
        EXPECT_EQ(outcome.error().text,
                  "invalid args `projectRoot` for command `read_doc`: command read_doc expected a "
                  "value for key projectRoot but the IPC call used a bytes payload");
    });
    test::RecordingSink sink;
    // Returns true although the arguments were refused: the name was found, so the call counts as
    // handled and its error goes through the completion. No queues are passed, and the answer is
    // expected before the dispatcher returns, so the flag can be checked without waiting.
    EXPECT_TRUE(command_dispatcher(echo_table(), std::move(record), sink));
    EXPECT_TRUE(answered);
}

// False tells the caller that no row has this name. The completion must stay unresolved in that
// case, so the caller is still free to pass the call on or to answer it in its own way.
TEST(Dispatcher, UnknownNameIsNotHandledAndNotAnswered) {
    bool answered = false;
    CallRecord record;
    record.name = "plugin:event|listen";
    record.completion = std::make_shared<Completion>([&](const Result<Json>&) { answered = true; });
    test::RecordingSink sink;
    EXPECT_FALSE(command_dispatcher(echo_table(), std::move(record), sink));
    EXPECT_FALSE(answered);
}

TEST(Dispatcher, TaskCommandAnswersLaterFromAnotherThread) {
    CommandTable table;
    // Declared outside the handler so that the test can join the thread that the handler starts.
    std::thread worker;
    table.add(
        {"cli_install",
         {},
         TaskHandler([&](const CommandArgs&, CommandContext&, std::shared_ptr<Completion> done) {
             // done is captured by value: the thread then shares ownership of the completion and
             // can resolve it after the handler has returned.
             worker = std::thread([done] {
                 done->resolve("/home/u/.verdalune/cli");
                 done->resolve("answered twice");  // ignored
             });
         })});
    auto outcome = call("cli_install", Json::object(), nullptr, &table);
    // The join comes before the assertions because a fatal one returns from the test, and
    // destroying a thread that is still joinable ends the program. It also lets the second resolve
    // finish, which may still be running when call() returns.
    worker.join();
    ASSERT_TRUE(outcome.ok());
    // The first resolve decides the answer, so the path is expected here and not "answered twice".
    EXPECT_EQ(*outcome, Json("/home/u/.verdalune/cli"));
}

}  // namespace
}  // namespace vd
