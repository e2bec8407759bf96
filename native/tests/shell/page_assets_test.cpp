/*
 * Checks that the asset keys a page needs are picked out of its HTML tags in document order,
 * without repeats and with the leading dot removed.
 */
#include <gtest/gtest.h>

#include "common/page_assets.hpp"

namespace vd {
namespace {

// The page as the web build writes it: an inline script, the entry module, a preloaded chunk and
// the stylesheet.
TEST(PageAssets, NamesWhatThePageLoadsFromItsAssetsInDocumentOrder) {
    const std::string html = R"(<!doctype html>
<html lang="en">
  <head>
    <meta charset="UTF-8" />
    <link rel="icon" href="data:,">
    <script>(function () { var src = "./assets/not-a-tag.js"; })();</script>
    <script type="module" crossorigin src="./assets/index-DQWdmbCz.js"></script>
    <link rel="modulepreload" crossorigin href="./assets/rolldown-runtime-BLXQ4ufn.js">
    <link rel="stylesheet" crossorigin href="./assets/index-CojGOR8H.css">
    <link rel="stylesheet" href="https://example.com/assets/remote.css">
    <link rel="stylesheet" href="./assets/../secret.css">
    <script type="module" src="./assets/index-DQWdmbCz.js"></script>
  </head>
  <body><div id="root"></div><img src="/assets/logo.png"></body>
</html>)";
    // Left out are the src inside the inline script, the data: icon, the address on another host,
    // the path with .. and the second mention of the entry module. The image shows that /assets/
    // without a dot counts too.
    EXPECT_EQ(page_asset_keys(html), (std::vector<std::string>{
                                         "/assets/index-DQWdmbCz.js",
                                         "/assets/rolldown-runtime-BLXQ4ufn.js",
                                         "/assets/index-CojGOR8H.css",
                                         "/assets/logo.png",
                                     }));
    EXPECT_TRUE(page_asset_keys("").empty());
    // A value whose closing quote is missing gives no key.
    EXPECT_TRUE(page_asset_keys(R"(<script src="./assets/unterminated)").empty());
}

}  // namespace
}  // namespace vd
