/*
 * Checks the repair of arbitrary bytes into valid UTF-8, and how the user folder is derived from
 * HOME. The second test changes the process environment, so each setting lives in its own block
 * and ends before the next begins.
 */
#include <gtest/gtest.h>

#include "common/json.hpp"
#include "common/user_folder.hpp"
#include "common/utf8.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

// File names and git output reach the pages through lossy_utf8: each maximal invalid subpart is
// one U+FFFD, and the valid bytes around it survive untouched.
TEST(LossyUtf8, EachMaximalInvalidSubpartBecomesOneReplacement) {
    const std::string r = "\xEF\xBF\xBD";
    // F0 9F 93 is a valid start cut short, so its three bytes give one replacement. In E0 80 AF
    // the 80 may not follow E0, so each byte is replaced separately, giving three.
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"valid text is kept", "caf\xC3\xA9 \xF0\x9F\x93\x98", "caf\xC3\xA9 \xF0\x9F\x93\x98"},
        {"lone continuation byte", "a\x80z", "a" + r + "z"},
        {"bytes that never start a sequence", "\xC0\xC1\xF5\xFF", r + r + r + r},
        {"truncated four-byte sequence", "\xF0\x9F\x93z", r + "z"},
        {"truncated at the end", "ab\xE2\x82", "ab" + r},
        {"overlong three-byte form", "\xE0\x80\xAF", r + r + r},
        {"surrogate half", "\xED\xA0\x80", r + r + r},
        {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
        {"invalid lead before a valid sequence", "\xE2\xC3\xA9", r + "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const std::string text = lossy_utf8(c.bytes);
        EXPECT_EQ(text, c.text) << c.name;
        EXPECT_TRUE(is_valid_utf8(text)) << c.name;
        // The repaired text must also serialise as JSON without an exception.
        EXPECT_NO_THROW((void)Json(text).dump()) << c.name;
    }
}

TEST(UserFolder, HangsOffHome) {
    test::TempDir home;
    {
        test::ScopedEnv env("HOME", home.path().c_str());
        EXPECT_EQ(user_folder(), home.path() + "/.verdalune");
    }
    {
        // A trailing slash in HOME must not lead to a doubled one in the result.
        const std::string with_slash = home.path() + "/";
        test::ScopedEnv env("HOME", with_slash.c_str());
        EXPECT_EQ(user_folder(), home.path() + "/.verdalune");
    }
    {
        // An empty HOME counts as no home; simply appending the folder name would give a path at
        // the file system root.
        test::ScopedEnv env("HOME", "");
        EXPECT_EQ(user_folder(), std::nullopt);
    }
}

}  // namespace
}  // namespace vd
