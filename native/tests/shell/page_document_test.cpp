/*
 * Checks how a content security policy gets into an embedded page. One function tells whether an
 * address belongs to the app and gives its path, one drops the directives that a meta element
 * cannot carry, and one writes the rest into the head as its first element, so that the policy
 * applies before the first script runs.
 */
#include "common/page_document.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vd {
namespace {

TEST(PageDocument, NamesThePathOfEmbeddedAppAddressesOnly) {
    EXPECT_EQ(app_page_path("verdalune-app://localhost"), "/");
    EXPECT_EQ(app_page_path("verdalune-app://localhost/"), "/");
    EXPECT_EQ(app_page_path("verdalune-app://localhost/index.html?kind=project&path=%2Fa#x"),
              "/index.html");
    EXPECT_EQ(app_page_path("verdalune-app://localhost?kind=picker"), "/");
    // localhostx shows that the host must end where the match ends; a shared beginning is not
    // enough.
    for (const char* other : {"http://localhost:5173/index.html", "verdalune-app://localhostx/",
                              "asset://localhost/index.html", "about:blank", ""})
        EXPECT_EQ(app_page_path(other), std::nullopt) << other;
}

TEST(PageDocument, LeavesOutWhatAMetaElementCannotCarry) {
    EXPECT_EQ(policy_for_meta("default-src 'self'; frame-ancestors 'none'"), "default-src 'self'");
    // Names are matched without regard to case, and empty parts between semicolons vanish. Of the
    // five directives three go: frame-ancestors, report-uri and sandbox.
    EXPECT_EQ(policy_for_meta(" Frame-Ancestors 'none' ;script-src 'self' 'sha256-x';;"
                              "report-uri /r; sandbox; img-src data:"),
              "script-src 'self' 'sha256-x'; img-src data:");
    // A directive that only begins like one left out stays.
    EXPECT_EQ(policy_for_meta("sandboxed-thing a; frame-src 'none'"),
              "sandboxed-thing a; frame-src 'none'");
}

TEST(PageDocument, PutsThePolicyFirstInTheHeadBeforeAnyScript) {
    const std::string page =
        "<!doctype html>\n<html lang=\"en\">\n  <HEAD data-x=\"1\">\n    <script>run()</script>";
    // The head is found in upper case and with attributes; the element goes right after its
    // closing >, and the rest of the page stays as it was.
    const auto with = with_policy_meta(page, "default-src 'self'; frame-ancestors 'none'");
    ASSERT_TRUE(with.has_value());
    EXPECT_EQ(*with,
              "<!doctype html>\n<html lang=\"en\">\n  <HEAD data-x=\"1\"><meta "
              "http-equiv=\"Content-Security-Policy\" content=\"default-src 'self'\">\n    "
              "<script>run()</script>");
    // Quotes and ampersands cannot end the attribute early.
    EXPECT_EQ(with_policy_meta("<head>", "img-src \"a&b\""),
              "<head><meta http-equiv=\"Content-Security-Policy\" content=\"img-src "
              "&quot;a&amp;b&quot;\">");
    // A header element is no head; without a head there is no place before the scripts.
    EXPECT_EQ(with_policy_meta("<header><script>x()</script>", "default-src 'self'"), std::nullopt);
    EXPECT_EQ(with_policy_meta("<html><body></body></html>", "default-src 'self'"), std::nullopt);
    // A head tag without its > has no end to insert after.
    EXPECT_EQ(with_policy_meta("<head", "default-src 'self'"), std::nullopt);
}

}  // namespace
}  // namespace vd
