/*
 * Holds a JSON text reader with a nesting limit against nlohmann's parser, then checks how bridge
 * messages are read and how their answers are written as text. The reader tests go through one
 * small helper and compare the fault first and the value second. A fixed table covers the edges of
 * the grammar, and seeded random values cover combinations nobody listed. The message tests work
 * on whole texts: a message must give its kind, name and arguments or an exact error text, and an
 * answer must be either the envelope the page parses or the bare string. The tests share constants
 * and helpers but no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "common/bridge_message.hpp"
#include "common/json_depth.hpp"

namespace vd {
namespace {

// `levels` arrays inside each other.
std::string nested_arrays(size_t levels) {
    // The innermost array is empty, so the depth is exactly `levels`: 3 gives "[[[]]]". Zero gives
    // an empty text, which is not JSON.
    std::string text(levels, '[');
    text.append(levels, ']');
    return text;
}

// Returns the fault and hands over the value only when asked. The value is moved out whatever the
// fault was, so a caller must check the fault before it relies on `out`.
JsonTextFault read(std::string_view text, size_t limit, Json* out = nullptr) {
    Json value;
    const JsonTextFault fault = read_json_text(text, limit, value);
    if (out != nullptr)
        *out = std::move(value);
    return fault;
}

TEST(MessageDepth, CountsLevelsOfArraysAndObjects) {
    struct Case {
        std::string text;
        size_t limit;
        JsonTextFault fault;
    };
    // The limit is inclusive and a bare scalar uses no level, so "text" passes at 0 while "[]"
    // needs 1. In the `projectRoot` case the outer object is level 1, `args` 2, the outer array 3
    // and the inner array 4: limit 3 refuses it and limit 4 takes it.
    const Case cases[] = {
        {R"("text")", 0, JsonTextFault::None},
        {"[]", 0, JsonTextFault::TooDeep},
        {"[]", 1, JsonTextFault::None},
        {R"({"args":{"projectRoot":[[]]}})", 3, JsonTextFault::TooDeep},
        {R"({"args":{"projectRoot":[[]]}})", 4, JsonTextFault::None},
        {nested_arrays(kMaxMessageDepth), kMaxMessageDepth, JsonTextFault::None},
        {nested_arrays(kMaxMessageDepth + 1), kMaxMessageDepth, JsonTextFault::TooDeep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(c.text, c.limit), c.fault) << c.text.substr(0, 60);
}

// A page once killed the program with a message nested 100,000 levels deep; reading it stops at
// the limit, so the depth of the text never reaches the stack.
TEST(MessageDepth, AHundredThousandLevelsAreRefusedWithoutOverflow) {
    // The first text is well formed and the second never closes its arrays. Both must report
    // TooDeep, so the limit has to be noticed on the way down, before the missing brackets could
    // make the text Malformed.
    EXPECT_EQ(read(nested_arrays(100'000), kMaxMessageDepth), JsonTextFault::TooDeep);
    EXPECT_EQ(read(std::string(100'000, '['), kMaxMessageDepth), JsonTextFault::TooDeep);
}

// The reader stands in for nlohmann's strict parser on the bridge: whatever that parser takes
// must come out as the same value, with the same number types (the argument readers tell
// "integer" from "floating point"), and whatever it refuses must be refused.
TEST(JsonTextReader, TakesAndRefusesWhatTheStrictParserDoes) {
    // The "accepted" and "refused" groups only guide the reader of the table; the loop takes the
    // verdict from nlohmann. The number rows sit on type edges: 18446744073709551615 is the
    // largest unsigned 64-bit integer and one more becomes floating point, as does one below
    // -9223372036854775808. 1e-400 underflows to zero and is accepted, while 1e400 overflows and
    // is refused.
    const char* texts[] = {
        // accepted
        R"({"kind":"invoke","name":"read_doc","args":{"projectRoot":"/p","relPath":"a.md"}})",
        "  {\"a\" : [1, -2, 3.5, -0, 0, 1e3, 2E-2, -1.25e+2, true, false, null] }\r\n\t",
        R"([18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809])",
        R"([4294967296, 2.5, 3.0, 1e-400, 0.1])",
        R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20ac", "\ud83d\ude00", "\u0000"])",
        "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"]",
        R"({"a":1,"b":{"c":[{}]},"a":2})",  // a repeated key keeps its place, takes the last value
        R"({})",
        R"([])",
        R"("")",
        "12",
        // refused
        "",
        "   ",
        "{",
        R"({"a":1,})",
        R"({,"a":1})",
        R"([1,])",
        R"([1 2])",
        R"({"a" 1})",
        R"({a:1})",
        "[01]",
        "[1.]",
        "[.5]",
        "[+1]",
        "[1e]",
        "[-]",
        "[1e400]",
        "[-1e400]",
        "[NaN]",
        "[tru]",
        "[nul]",
        R"(["\x"])",
        R"(["\u12"])",
        R"(["\ud83d"])",
        R"(["\ude00"])",
        R"(["\ud83d\u0041"])",
        "[\"tab\there\"]",
        "[\"\xC3\"]",
        "[\"\xC0\xAF\"]",          // overlong
        "[\"\xED\xA0\x80\"]",      // a surrogate in UTF-8
        "[\"\xF4\x90\x80\x80\"]",  // above U+10FFFF
        "[\"\xFF\"]",
        "{} {}",
        "[] x",
        "'single'",
    };
    for (const char* text : texts) {
        // With no callback and exceptions off, a refused text comes back as a discarded value
        // instead of a throw, so one loop can serve both groups.
        const Json expected = Json::parse(text, nullptr, false);
        Json got;
        const JsonTextFault fault = read(text, kMaxMessageDepth, &got);
        if (expected.is_discarded()) {
            // None of these texts nests near the limit, so a refusal has to be Malformed; TooDeep
            // here would mean the levels were miscounted.
            EXPECT_EQ(fault, JsonTextFault::Malformed) << text;
            continue;
        }
        ASSERT_EQ(fault, JsonTextFault::None) << text;
        // The dumped text also shows keys and their order, which the type walk below does not
        // compare.
        EXPECT_EQ(got.dump(), expected.dump()) << text;
        // dump() prints 3 and 3u alike; the types must agree too.
        std::vector<std::pair<const Json*, const Json*>> pending{{&got, &expected}};
        // Walks both trees in step with an explicit stack of pairs. The pointers stay valid
        // because neither tree changes during the walk.
        while (!pending.empty()) {
            auto [a, b] = pending.back();
            pending.pop_back();
            ASSERT_EQ(a->type(), b->type()) << text;
            if (a->is_structured()) {
                // The sizes must agree before the iterators advance together, since the loop below
                // stops only at the end of `b` and would otherwise run past a shorter `a`.
                ASSERT_EQ(a->size(), b->size()) << text;
                auto ia = a->begin();
                for (auto ib = b->begin(); ib != b->end(); ++ia, ++ib)
                    pending.emplace_back(&*ia, &*ib);
            }
        }
    }
}

// Random values written by the library come back unchanged: strings with escapes, every number
// type, and nesting.
TEST(JsonTextReader, ReadsBackWhatTheLibraryWrites) {
    // The constant seed repeats the same draws on the next run, so a failing value can be produced
    // again.
    std::mt19937_64 random(33);
    // Gives 0 to n - 1; `n` must not be zero.
    auto pick = [&](std::uint64_t n) { return random() % n; };
    // A std::function rather than `auto`, because the lambda calls itself by name for nested
    // values.
    std::function<Json(int)> make = [&](int depth) -> Json {
        // Below depth 5 the draw is limited to cases 0 to 3, the scalars, which ends the
        // recursion. Containers can appear at depths 0 to 5, so at most six lie inside each other
        // and the depth limit does not interfere.
        switch (depth > 5 ? pick(4) : pick(6)) {
            case 0: {
                std::string text;
                for (std::uint64_t i = pick(12); i > 0; --i) {
                    // Each part is a complete character, so any mix stays valid UTF-8; dump()
                    // throws on invalid UTF-8 by default. The quote, backslash, newline and
                    // control byte force escapes.
                    const char* parts[] = {
                        "a", "\"", "\\", "\n", "\x01", "\xC3\xA9", "\xF0\x9F\x98\x80", "/", " "};
                    text += parts[pick(std::size(parts))];
                }
                return text;
            }
            case 1:
                // The signed half brings negative numbers, the unsigned half numbers above the
                // signed 64-bit maximum.
                return pick(2) == 0 ? Json(static_cast<std::int64_t>(random())) : Json(random());
            case 2:
                // An integer from -50000 to 49999 is scaled by a power of two from -40 to 39. A
                // draw of 50001 with an exponent draw of 39 gives 1 * 2^-1 = 0.5. The result is
                // always finite, which matters because dump() writes NaN and infinity as null.
                return std::ldexp(static_cast<double>(random() % 100000) - 50000.0,
                                  static_cast<int>(pick(80)) - 40);
            case 3:
                return pick(3) == 0 ? Json(nullptr) : Json(pick(2) == 0);
            case 4: {
                Json array = Json::array();
                for (std::uint64_t i = pick(5); i > 0; --i)
                    array.push_back(make(depth + 1));
                return array;
            }
            default: {
                Json object = Json::object();
                // Up to four draws from eight keys: a repeated key overwrites the earlier value,
                // so the object may end up smaller than the number of draws.
                for (std::uint64_t i = pick(5); i > 0; --i)
                    object["k" + std::to_string(pick(8))] = make(depth + 1);
                return object;
            }
        }
    };
    for (int i = 0; i < 500; ++i) {
        const Json value = make(0);
        const std::string text = value.dump();
        Json got;
        ASSERT_EQ(read(text, kMaxMessageDepth, &got), JsonTextFault::None) << text;
        // Only the text is compared. A positive number made as a signed integer is read back as
        // unsigned, so a type check would fail on a correct result.
        EXPECT_EQ(got.dump(), text);
    }
}

TEST(BridgeMessage, ReadsKindNameAndArgumentsOrRefusesWithTheCallsText) {
    const std::string malformed = "The bridge message is malformed.";
    const std::string too_deep = "The bridge message nests deeper than 256 levels.";
    struct Case {
        std::string text;
        std::string kind, name, args;  // the arguments as JSON text
        std::string error;
    };
    // `emit` takes its arguments from `payload` and ignores `args`; the other kinds shown use
    // `args`. When the field is absent, `invoke` gets {} and `emit` gets null. A repeated `kind`
    // counts with its last value, so 1 then "invoke" passes and the reverse is malformed. The
    // message object itself is one level: 255 arrays in `args` reach 256 and pass, 256 are
    // refused. Depth inside an unused field such as `other` counts too.
    const Case cases[] = {
        {R"({"kind":"invoke","name":"read_doc","args":{"relPath":"a.md","projectRoot":"/p"}})",
         "invoke", "read_doc", R"({"relPath":"a.md","projectRoot":"/p"})", ""},
        {R"({"name":"list_recent","kind":"invoke"})", "invoke", "list_recent", "{}", ""},
        {R"({"kind":"emit","name":"x","payload":[1,{"a":null}],"args":{"b":1}})", "emit", "x",
         R"([1,{"a":null}])", ""},
        {R"({"kind":"emit","name":"x"})", "emit", "x", "null", ""},
        {R"({"kind":"facility","name":"app.getVersion","args":{},"extra":{"any":[true]}})",
         "facility", "app.getVersion", "{}", ""},
        {R"({"kind":"invoke","name":"x","args":"not an object"})", "invoke", "x",
         R"("not an object")", ""},
        {R"({"kind":1,"name":"x","kind":"invoke"})", "invoke", "x", "{}", ""},
        {R"({"kind":"invoke","name":"x","kind":1})", "", "", "", malformed},
        {R"({"kind":"invoke"})", "", "", "", malformed},
        {R"({"kind":"invoke","name":null})", "", "", "", malformed},
        {R"(["invoke","x"])", "", "", "", malformed},
        {R"("text")", "", "", "", malformed},
        {R"({"kind":"invoke","name":"x","args":{}} trailing)", "", "", "", malformed},
        {R"({"kind":"invoke","name":"x","args":{"a":)", "", "", "", malformed},
        {R"({"kind":"invoke","name":"x","args":)" + nested_arrays(255) + "}", "invoke", "x",
         nested_arrays(255), ""},
        {R"({"kind":"invoke","name":"x","args":)" + nested_arrays(256) + "}", "", "", "", too_deep},
        {R"({"kind":"invoke","name":"x","other":)" + nested_arrays(100'000) + "}", "", "", "",
         too_deep},
    };
    for (const Case& c : cases) {
        auto message = read_bridge_message(c.text);
        // An empty error text marks a case that must succeed.
        if (!c.error.empty()) {
            ASSERT_FALSE(message) << c.text.substr(0, 80);
            EXPECT_EQ(message.error().text, c.error) << c.text.substr(0, 80);
            continue;
        }
        ASSERT_TRUE(message) << c.text.substr(0, 80) << ": " << message.error().text;
        EXPECT_EQ(message->kind, c.kind);
        EXPECT_EQ(message->name, c.name);
        // Comparing dumped text also requires the arguments to keep the order they were sent in.
        EXPECT_EQ(message->args.dump(), c.args) << c.text.substr(0, 80);
    }
}

// The page parses the answer's text; what it reads must be the value, or the error text exactly.
TEST(BridgeMessage, AnswersAreTheEnvelopeThePageParses) {
    // "b" stands before "a" so that an answer with sorted keys would fail the comparison.
    const Json value = Json{{"b", 1}, {"a", Json::array({"x\n\"", nullptr})}};
    EXPECT_EQ(bridge_value_text(value), R"({"ok":true,"value":{"b":1,"a":["x\n\"",null]}})");
    EXPECT_EQ(bridge_value_text(nullptr), R"({"ok":true,"value":null})");
    const std::string errors[] = {
        "Command no_such_command not found",
        "invalid args `relPath` for command `read_doc`: invalid type: string \"x\", expected usize",
        "path C:\\tmp\\a\tb",
        "caf\xC3\xA9",
        std::string("broken \xFF byte"),
        "",
    };
    for (const std::string& error : errors) {
        const Json parsed = Json::parse(bridge_error_text(error));
        EXPECT_EQ(parsed["ok"], false);
        // Invalid UTF-8 is mended the library's way; anything else is the text itself.
        EXPECT_EQ(parsed["error"], Json::parse(to_json_text(Json(error)))) << error;
        if (error.find('\xFF') == std::string::npos) {
            EXPECT_EQ(parsed["error"].get<std::string>(), error);
        }
    }
}

// A long string value goes as itself (the page takes it as it is); anything else, a short or
// invalid string included, as the envelope the page parses.
TEST(BridgeMessage, OnlyLongValidStringsGoAsThemselves) {
    const std::string page = std::string("line\r\n\"quoted\" \0 caf\xC3\xA9\n", 20) +
                             std::string(kStringValueAnswerBytes, 'x');
    // Long enough to go as itself, so only the invalid last byte sends it to the envelope.
    const std::string broken = std::string(kStringValueAnswerBytes, 'x') + "\xFF";
    struct Case {
        Result<Json> outcome;
        bool is_string_value;
        std::string text;
    };
    // Length alone is not enough: a long string inside an array or an error still needs the
    // envelope, and so does a plain string one byte under kStringValueAnswerBytes.
    const Case cases[] = {
        {Json(page), true, page},
        {Json(std::string(kStringValueAnswerBytes - 1, 'x')), false,
         bridge_value_text(Json(std::string(kStringValueAnswerBytes - 1, 'x')))},
        {Json(broken), false, bridge_value_text(Json(broken))},
        {Json::array({page}), false, bridge_value_text(Json::array({page}))},
        {Error{"read failed: " + page}, false, bridge_error_text("read failed: " + page)},
    };
    for (const Case& c : cases) {
        const BridgeAnswer answer = bridge_answer(c.outcome);
        EXPECT_EQ(answer.is_string_value, c.is_string_value) << answer.text.substr(0, 40);
        EXPECT_EQ(answer.text, c.text) << answer.text.substr(0, 40);
    }
}

}  // namespace
}  // namespace vd
