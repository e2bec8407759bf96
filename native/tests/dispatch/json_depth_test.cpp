#include <gtest/gtest.h>

#include "common/json_depth.hpp"

namespace vd {
namespace {

// `levels` arrays inside each other, built without recursion.
Json nested_arrays(size_t levels) {
    std::string text(levels, '[');
    text.append(levels, ']');
    return Json::parse(text);
}

TEST(MessageDepth, CountsLevelsOfArraysAndObjects) {
    struct Case {
        Json value;
        size_t limit;
        bool within;
    };
    const Case cases[] = {
        {Json("text"), 0, true},
        {Json::array(), 0, false},
        {Json::array(), 1, true},
        {Json{{"args", {{"projectRoot", Json::array({Json::array()})}}}}, 3, false},
        {Json{{"args", {{"projectRoot", Json::array({Json::array()})}}}}, 4, true},
        {nested_arrays(kMaxMessageDepth), kMaxMessageDepth, true},
        {nested_arrays(kMaxMessageDepth + 1), kMaxMessageDepth, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(json_depth_within(c.value, c.limit), c.within) << c.value.dump().substr(0, 60);
}

// A page once killed the program with a message nested 100,000 levels deep; the check itself
// must cope with any depth the reader accepts.
TEST(MessageDepth, AHundredThousandLevelsAreRefusedWithoutOverflow) {
    EXPECT_FALSE(json_depth_within(nested_arrays(100'000), kMaxMessageDepth));
}

}  // namespace
}  // namespace vd
