/*
 * Follows a deep link from the command line to window actions. The text is normalised as a URL,
 * accepted only when it is the sole argument and has the right scheme, and wrapped in a JSON
 * array. That payload is then planned into actions, which are carried out through the window
 * interface. Most tests compare returned values from tables of input and exact output; the one
 * that raises events reads the log of a FakeApp instead.
 */
#include "main/deep_link.hpp"

#include <gtest/gtest.h>

#include "main/url_normalize.hpp"
#include "startup/fake_app.hpp"

namespace vd {
namespace {

using Kind = DeepLinkAction::Kind;
using Log = std::vector<std::string>;

TEST(DecodeQueryValue, FormDecodingWithLossyUtf8) {
    // A plus turns into a space, but an escaped one ("a%2Bb") stays a plus. A percent sign without
    // two hex digits after it is kept as text: in "%%41" the first sign is followed by "%4", so it
    // stays and "%41" then gives "A". Bytes that form no valid UTF-8 become U+FFFD, such as the
    // lone lead byte %C3.
    const std::pair<std::string, std::string> cases[] = {
        {"a+b", "a b"},
        {"a%2Bb", "a+b"},
        {"a%20b", "a b"},
        {"caf%C3%A9", "caf\u00e9"},
        {"caf%c3%a9", "caf\u00e9"},
        {"caf\u00e9", "caf\u00e9"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz", "%zz"},
        {"%+", "% "},
        {"%%41", "%A"},
        {"%C3", "\uFFFD"},
        {"%FFok", "\uFFFDok"},
        {"", ""},
    };
    for (const auto& [raw, decoded] : cases)
        EXPECT_EQ(decode_query_value(raw), decoded) << raw;
}

TEST(NormalizeUrl, SerialisesAsTheUrlStandardDoes) {
    const std::pair<std::string, std::string> cases[] = {
        {"VerdaLune://open?path=/a b", "verdalune://open?path=/a%20b"},
        {"verdalune://open?path=/caf\u00e9", "verdalune://open?path=/caf%C3%A9"},
        {"verdalune://open?path=/a+b&repo=x%2Fy", "verdalune://open?path=/a+b&repo=x%2Fy"},
        {"verdalune://open?path=/a\"<>'", "verdalune://open?path=/a%22%3C%3E'"},
        {"verdalune://open?path=/docs#intro x", "verdalune://open?path=/docs#intro%20x"},
        {"  verdalune://open?path=/a\tb\n  ", "verdalune://open?path=/ab"},
        {"verdalune://Host:0080/a/./b/../c d?q", "verdalune://Host:80/a/c%20d?q"},
        {"verdalune://?path=/x", "verdalune://?path=/x"},
        {"verdalune://user:pw@host/", "verdalune://user:pw@host/"},
        {"verdalune:open?path=/x", "verdalune:open?path=/x"},
        {"verdalune:/a/../b", "verdalune:/b"},
        {"verdalune://[::1]/", "verdalune://[::1]/"},
        {"verdalune://[FE80::1]/", "verdalune://[fe80::1]/"},
        {"verdalune://h/a/%2e%2E/b/%2E/c", "verdalune://h/b/c"},
        {"verdalune://caf\u00e9/x", "verdalune://caf%C3%A9/x"},
        {"verdalune://u:@h/", "verdalune://u@h/"},
        {"verdalune://a b@h/", "verdalune://a%20b@h/"},
        {"verdalune://h/a{b}", "verdalune://h/a%7Bb%7D"},
        {"verdalune://h", "verdalune://h"},
        {"verdalune:/.//x", "verdalune:/.//x"},
    };
    for (const auto& [text, normalized] : cases)
        EXPECT_EQ(normalize_url(text), normalized) << text;
}

TEST(NormalizeUrl, RefusesTextThatIsNoAbsoluteUrl) {
    // Besides relative text, these cover a scheme that starts with a digit, a port above 65535,
    // characters a host may not hold, and a port or user name with no host beside it.
    for (const char* text : {"", "/home/a/docs", "docs", "1verdalune://x", "verdalune",
                             "verdalune://a b/", "verdalune://host:99999/", "verdalune://:80/",
                             "verdalune://user@/", "verdalune://ho|st/"}) {
        EXPECT_EQ(normalize_url(text), std::nullopt) << text;
    }
}

TEST(DeepLinkRule, ExactlyOneArgumentThatIsALinkOfTheScheme) {
    using Args = std::vector<std::string>;
    // The link comes back in its normalised form, so the upper-case scheme matches and the space
    // arrives as %20.
    EXPECT_EQ(deep_link_from_arguments(Args{"vd", "VERDALUNE://open?path=/a b"}),
              "verdalune://open?path=/a%20b");
    EXPECT_EQ(deep_link_from_arguments(Args{"vd", "verdalune:open"}), "verdalune:open");
    // An extra argument before or after the link refuses it. Each list holds at least the program
    // name, which args.back() in the message relies on.
    for (const Args& args : {
             Args{"vd"},
             Args{"vd", "verdalune://open?path=/a", "--flag"},
             Args{"vd", "--flag", "verdalune://open?path=/a"},
             Args{"vd", "/home/a/docs"},
             Args{"vd", "https://example.com/?path=/a"},
             Args{"vd", "other://open?path=/a"},
             Args{"vd", ""},
         }) {
        EXPECT_EQ(deep_link_from_arguments(args), std::nullopt) << args.back();
    }
}

TEST(DeepLinkHandler, DecidesByThePathAndRepoKeys) {
    struct Case {
        const char* link;
        std::vector<DeepLinkAction> actions;
    };
    // A path wins over a repo in either order, and the last of several paths counts. An empty path
    // still means OpenProject, a fragment stays part of the value, and keys are case-sensitive, so
    // "PATH" only opens the picker. The last link has no "//" and plans nothing, although it has a
    // path key.
    const Case cases[] = {
        {"verdalune://open?path=/a/caf%C3%A9", {{Kind::OpenProject, "/a/caf\u00e9"}}},
        {"verdalune://open?repo=acme%2Fdocs&path=/a+b", {{Kind::OpenProject, "/a b"}}},
        {"verdalune://open?path=/first&path=/second", {{Kind::OpenProject, "/second"}}},
        {"verdalune://open?path=", {{Kind::OpenProject, ""}}},
        {"verdalune://open?path=/docs#part", {{Kind::OpenProject, "/docs#part"}}},
        {"verdalune://x?repo=acme/docs", {{Kind::OpenRepo, "acme/docs"}}},
        {"verdalune://x?PATH=/a", {{Kind::OpenPicker, ""}}},
        {"verdalune://x?a&b=1&pat", {{Kind::OpenPicker, ""}}},
        {"verdalune://open", {{Kind::OpenPicker, ""}}},
        {"verdalune:open?path=/a", {}},
    };
    for (const Case& c : cases) {
        const std::string payload = deep_link_payload(c.link);
        EXPECT_EQ(plan_deep_link_urls(payload), c.actions) << c.link;
    }
}

TEST(DeepLinkHandler, AMalformedPayloadStopsEveryLink) {
    EXPECT_EQ(plan_deep_link_urls(R"(["verdalune://a?path=/x","verdalune://b?path=/y"])"),
              (std::vector<DeepLinkAction>{{Kind::OpenProject, "/x"}, {Kind::OpenProject, "/y"}}));
    // Two of these payloads begin with a good link and fail on the second element, so no action
    // may survive from the links before the bad one.
    for (const char* payload :
         {"", "{}", "\"verdalune://a?path=/x\"", R"(["verdalune://a?path=/x", 3])",
          R"(["verdalune://a?path=/x", "not a url"])"}) {
        EXPECT_TRUE(plan_deep_link_urls(payload).empty()) << payload;
    }
}

TEST(DeepLinkHandler, RaisesOpenRepoOnlyWhenThePickerExists) {
    test::FakeApp app;
    // The repo is decoded and sent as a JSON string, hence "acme docs" in quotes, and the event
    // comes after the picker is opened.
    on_deep_link_urls(app, deep_link_payload("verdalune://x?repo=acme+docs"));
    EXPECT_EQ(app.log, (Log{"open_picker", "app_event deep-link:open-repo \"acme docs\""}));

    test::FakeApp broken;
    broken.picker_fails = true;
    // The attempt to open the picker is logged, then it fails, and no event may follow it.
    on_deep_link_urls(broken, deep_link_payload("verdalune://x?repo=acme"));
    EXPECT_EQ(broken.log, Log{"open_picker"});
}

TEST(DeepLinkFacility, RemembersTheLastAcceptedLinkOnly) {
    DeepLinkFacility links;
    EXPECT_EQ(links.current(), std::nullopt);
    EXPECT_EQ(links.accept_arguments({"vd", "verdalune://a?path=/x y"}),
              R"(["verdalune://a?path=/x%20y"])");
    // A refused argument list must leave the stored link alone. Accepting returns the JSON
    // payload, while current() returns the bare link.
    EXPECT_EQ(links.accept_arguments({"vd", "/not/a/link"}), std::nullopt);
    EXPECT_EQ(links.accept_arguments({"vd", "verdalune://b", "extra"}), std::nullopt);
    EXPECT_EQ(links.current(), "verdalune://a?path=/x%20y");
}

}  // namespace
}  // namespace vd
