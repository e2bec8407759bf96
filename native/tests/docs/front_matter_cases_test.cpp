/*
 * Checks front_matter_field and doc_title against a table of cases read from a shared JSON file
 * while the test runs, so a case added there is tested without a change here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "fs_commands/doc_titles.hpp"

namespace vd {
namespace {

// The page's own front-matter reader is tested against the same file, so the page list and the
// page read one block alike.
nlohmann::json front_matter_cases() {
    std::ifstream in(VD_SHARED_FIXTURES "/front-matter-cases.json", std::ios::binary);
    return nlohmann::json::parse(in);
}

// In the table an empty string means the field counts as absent, so it is compared as nullopt.
std::optional<std::string> as_field(const std::string& value) {
    if (value.empty())
        return std::nullopt;
    return value;
}

TEST(FrontMatterCases, ThePageListReadsTheFieldsThePageReads) {
    const nlohmann::json cases = front_matter_cases()["cases"];
    ASSERT_FALSE(cases.empty());
    for (const nlohmann::json& c : cases) {
        SCOPED_TRACE(c["what"].get<std::string>());
        const std::string text = c["text"];
        // A case may hold separate expectations for this reader under "native"; they replace the
        // shared fields, not add to them.
        const nlohmann::json& fields = c.contains("native") ? c["native"]["fields"] : c["fields"];
        for (const auto& [name, value] : fields.items())
            EXPECT_EQ(front_matter_field(text, name), as_field(value.get<std::string>())) << name;
        // A field the case leaves out must read as absent, not as empty text.
        for (const char* owned : {"title", "icon", "banner", "bannerPosition"}) {
            if (!fields.contains(owned)) {
                EXPECT_EQ(front_matter_field(text, owned), std::nullopt) << owned;
            }
        }
        for (const nlohmann::json& name : c.value("none", nlohmann::json::array()))
            EXPECT_EQ(front_matter_field(text, name.get<std::string>()), std::nullopt) << name;
        EXPECT_EQ(doc_title("01-page-name", std::string_view(text)), c["title"].get<std::string>());
    }
}

}  // namespace
}  // namespace vd
