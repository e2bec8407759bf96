/*
 * Checks the rules the shell applies to addresses and paths: window labels, page addresses,
 * embedded assets, the docs scope of asset requests, targets for the opener, and navigation. The
 * tests pass tables or single values through one rule at a time, and only the resolved-file test
 * builds files on disk. Some rules must agree with each other: a folder escaped into a page
 * address has to come back unchanged, and a file path encoded into an asset address has to resolve
 * to the same file.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "common/mail_address.hpp"
#include "common/web_rules.hpp"
#include "main/window_label.hpp"
#include "support/temp_dir.hpp"

namespace vd {
namespace {

// The label is project- plus the last eight hex digits of the 64-bit hash. The offset basis is
// cbf29ce484222325, so a text with no bytes to mix in ends as 84222325.
TEST(WindowLabel, HashesTheCanonicalFolderTextWithFnv1a) {
    struct Case {
        std::string text;
        std::string label;
    };
    const std::vector<Case> cases = {
        {R"(\\?\C:\Work\handbook)", "project-a0434f5c"},
        // The empty text keeps the offset basis; leading zeros are written.
        {"", "project-84222325"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(project_window_label(c.text), c.label) << c.text;
    // Bytes, not characters: a differently spelled folder is a different window.
    EXPECT_NE(project_window_label("/w/Handbook"), project_window_label("/w/handbook"));
    for (const char* text : {"/home/ann/docs", "/tmp/Überblick", "/"}) {
        const std::string label = project_window_label(text);
        // The 8 characters of project- and 8 digits make 16; the search for a stray character
        // starts at 8, after the prefix.
        ASSERT_EQ(label.size(), 16u);
        EXPECT_EQ(label.find_first_not_of("0123456789abcdef", 8), std::string::npos) << label;
    }
}

TEST(WindowLabel, EscapesExactlySevenCharactersAndDecodesThemBack) {
    // The seven are %, space, &, =, #, + and ?. Slashes, backslashes, colons and non-ASCII text
    // stay as they are.
    EXPECT_EQ(escape_query_value(R"(\\?\C:\Work\my docs)"), R"(\\%3F\C:\Work\my%20docs)");
    EXPECT_EQ(escape_query_value("/w/a&b=c #1+2%"), "/w/a%26b%3Dc%20%231%2B2%25");
    EXPECT_EQ(escape_query_value("/w/Überblick:\\x"), "/w/Überblick:\\x");

    // /w/%41 is the telling one: it becomes /w/%2541, and a single decoding gives /w/%41 back. If
    // % were not escaped, it would come back as /w/A.
    for (const std::string& folder :
         {std::string("/w/a&b=c #1+2%"), std::string("/w/Überblick"), std::string("/w/%41")}) {
        const std::string address = "index.html?path=" + escape_query_value(folder);
        EXPECT_EQ(page_address_path(address), folder) << address;
    }
}

TEST(WindowLabel, DecodesQueryValuesLikeThePageAddressReader) {
    struct Case {
        std::string raw;
        std::string decoded;
    };
    // Escapes become bytes first and the bytes are then read as UTF-8, which is why %C3%A9 gives
    // one letter and the cut pair %E2%82 one replacement character. In %%41 the first % is not
    // followed by two hex digits, so it stays, and %41 gives A.
    const std::vector<Case> cases = {
        {"a+b", "a+b"},        // '+' is not a space here
        {"%2b%2B", "++"},      // either case of hex digit
        {"%C3%A9", "\u00e9"},  // UTF-8 bytes
        {"100%", "100%"},      // a lone '%' stays
        {"%4", "%4"},          // one digit is not an escape
        {"%%41", "%A"},        // the second '%' starts the escape
        {"%zz", "%zz"},        // not hex
        {"%FF", "\ufffd"},     // invalid UTF-8 becomes U+FFFD
        {"%E2%82", "\ufffd"},  // a cut sequence too
    };
    for (const Case& c : cases)
        EXPECT_EQ(decode_window_query_value(c.raw), c.decoded) << c.raw;
}

TEST(WindowLabel, ReadsThePathBackFromAPageAddress) {
    struct Case {
        std::string address;
        std::optional<std::string> path;
    };
    // The fragment is cut off before the query is read, so a path after # does not count. Of two
    // path values the first wins, and the name must match as a whole, so pathx is not path.
    const std::vector<Case> cases = {
        {"verdalune-app://localhost/index.html", std::nullopt},
        {"verdalune-app://localhost/index.html?route=updater", std::nullopt},
        {"verdalune-app://localhost/index.html?path=/w/a%20b", "/w/a b"},
        {"verdalune-app://localhost/index.html?x=1&path=/w/a&path=/w/b", "/w/a"},
        {"verdalune-app://localhost/index.html?path=/w/a#path=/other", "/w/a"},
        {"verdalune-app://localhost/index.html#?path=/w/a", std::nullopt},
        {"verdalune-app://localhost/index.html?pathx=/w/a", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_address_path(c.address), c.path) << c.address;
    EXPECT_FALSE(page_address_has_query("verdalune-app://localhost/index.html#a?b"));
    EXPECT_TRUE(page_address_has_query("verdalune-app://localhost/index.html?route=updater"));
}

TEST(WindowLabel, DisplayNameIsTheLastComponentOrProject) {
    EXPECT_EQ(project_display_name("/home/ann/handbook"), "handbook");
    EXPECT_EQ(project_display_name("/srv/Überblick"), "Überblick");
    // The root has no last component and the next name is not valid UTF-8; both fall back to the
    // fixed word.
    EXPECT_EQ(project_display_name("/"), "project");
    EXPECT_EQ(project_display_name("/srv/bad\xff"), "project");
}

// picker and updater match as whole words, with case and spaces counting. For projects the prefix
// project- decides, hyphen included; the digits after it are not checked, since project- alone
// passes.
TEST(WindowLabel, FacilitiesAreGrantedByLabel) {
    for (const char* label : {"picker", "updater", "project-a0434f5c", "project-"})
        EXPECT_TRUE(window_label_has_facilities(label)) << label;
    for (const char* label : {"", "Picker", "pickers", "project", "other", "updater "})
        EXPECT_FALSE(window_label_has_facilities(label)) << label;
}

TEST(AppAssets, LookupFallsBackToHtmlThenIndexThenThePage) {
    const std::set<std::string, std::less<>> keys = {"/index.html",          "/assets/index-abc.js",
                                                     "/about.html",          "/guide/index.html",
                                                     "/assets/bpmn-x.woff2", "/a b.txt"};
    auto has = [&](std::string_view key) { return keys.count(key) > 0; };
    struct Case {
        std::string path;
        std::string served;
    };
    // The order is the key itself, then .html added, then /index.html added, then the page. /guide
    // misses twice and is found as /guide/index.html; /no/such/file misses three times and gets
    // /index.html.
    const std::vector<Case> cases = {
        {"", "/index.html"},
        {"/", "/index.html"},
        {"/assets/index-abc.js", "/assets/index-abc.js"},
        {"/about", "/about.html"},
        {"/guide", "/guide/index.html"},
        {"/guide/", "/guide/index.html"},  // one trailing '/' dropped
        {"/no/such/file", "/index.html"},  // the page answers every unknown path
        {"/a%20b.txt", "/a b.txt"},        // percent-decoded before the lookup
    };
    for (const Case& c : cases)
        EXPECT_EQ(lookup_app_asset(c.path, has), c.served) << c.path;
    // No value comes back when even the page is missing, so a caller must handle that case.
    EXPECT_EQ(lookup_app_asset("/x", [](std::string_view) { return false; }), std::nullopt);
}

TEST(AppAssets, ContentTypesFollowTheExtension) {
    struct Case {
        std::string name;
        std::string type;
    };
    // The ending is taken from the last component and compared without case: logo.PNG is a PNG
    // image, while the dot in dir.v2 does not count. A name without an ending gets the general
    // byte type.
    const std::vector<Case> cases = {
        {"/index.html", "text/html"},
        {"/assets/index-1.js", "text/javascript"},
        {"/assets/index-1.css", "text/css"},
        {"/assets/logo.PNG", "image/png"},
        {"/a/b.svg", "image/svg+xml"},
        {"/f.woff2", "font/woff2"},
        {"/f.woff", "font/woff"},
        {"/f.ttf", "font/ttf"},
        {"/f.eot", "application/vnd.ms-fontobject"},
        {"/y.wasm", "application/wasm"},
        {"/noext", "application/octet-stream"},
        {"/dir.v2/noext", "application/octet-stream"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(content_type_for(c.name), c.type) << c.name;
}

TEST(AssetScope, AdmitsOnlyFilesBelowADotProjectDocsPair) {
    struct Case {
        std::string path;
        bool admitted;
    };
    // This check works on the text alone. It wants .project and docs as neighbouring whole
    // components, in that order, with something after them. A path with .. in it is turned down
    // without working out where it leads.
    const std::vector<Case> cases = {
        {"/w/p/.project/docs/_assets/a.png", true},
        {"/w/p/.project/docs/index.md", true},
        {"/.project/docs/x", true},
        {"/w/p/.project/docs", false},  // the root itself is no file below it
        {"/w/p/.project/docs/", false},
        {"/w/p/project/docs/a.png", false},
        {"/w/p/.project/x/docs/a.png", false},
        {"/w/p/docs/.project/a.png", false},
        {"/w/p/.project/docs2/a.png", false},
        {"/w/p/.project/docs/../../../etc/passwd", false},  // never trusted unresolved
        {"/home/ann/.ssh/id_rsa", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(path_in_docs_scope(c.path), c.admitted) << c.path;
}

TEST(AssetScope, ChecksTheResolvedFileOnDisk) {
    test::TempDir dir;
    const std::string docs = dir / "p/.project/docs";
    test::write_file(docs + "/_assets/pic.png", "png");
    test::write_file(dir / "secret/id_rsa", "key");
    test::write_file(dir / "p/outside.png", "png");
    // By its text this link passes the scope check, but its target does not, so a request must be
    // judged after resolving.
    test::make_symlink(dir / "secret/id_rsa", docs + "/_assets/link.png");
    test::make_dirs(docs + "/_assets/folder");

    // The request path as the web view hands it over: "/" and the encoded file path.
    auto request = [](const std::string& path) {
        // size() - 1 keeps the slash that ends the prefix; the NUL request below cuts the whole
        // prefix and puts the slash back by hand.
        return resolve_asset_request(file_src_url(path).substr(asset_url_prefix.size() - 1));
    };
    auto ok = request(docs + "/_assets/pic.png");
    ASSERT_TRUE(ok) << ok.error().text;
    EXPECT_EQ(*ok, docs + "/_assets/pic.png");
    EXPECT_TRUE(request(docs + "/_assets/folder/../pic.png"));

    for (const std::string& refused :
         {docs + "/_assets/link.png", docs + "/../outside.png", dir / "p/outside.png",
          docs + "/_assets/folder", docs + "/_assets/missing.png"}) {
        EXPECT_FALSE(request(refused)) << refused;
    }
    // A NUL would cut the path short below the C library; it is refused before anything else.
    auto nul = resolve_asset_request(
        "/" + file_src_url(docs + "/_assets/pic.png").substr(asset_url_prefix.size()) + "%00.txt");
    ASSERT_FALSE(nul);
    // No file of that name exists either, so the message is checked to show that the NUL was the
    // cause.
    EXPECT_NE(nul.error().text.find("NUL"), std::string::npos);
}

TEST(AssetScope, FileSrcUrlEncodesLikeEncodeUriComponent) {
    // Slashes are encoded too, so the file path becomes one segment of the address, while
    // parentheses, dots and underscores stay. In the next check Ü is encoded as its two UTF-8
    // bytes, C3 and 9C.
    EXPECT_EQ(file_src_url("/w/my docs/.project/docs/_assets/a (1).png"),
              "asset://localhost/%2Fw%2Fmy%20docs%2F.project%2Fdocs%2F_assets%2Fa%20(1).png");
    EXPECT_EQ(file_src_url("/Ü#?&"), "asset://localhost/%2F%C3%9C%23%3F%26");
}

TEST(Opener, AcceptsMailTelephoneAndWebAddressesOnly) {
    struct Case {
        std::string target;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://verdalune.cloud/docs", true},
        {"http://example.org", true},
        {"mailto:ann@example.org", true},
        {"tel:+4912345", false},  // a word character must follow the colon
        {"tel:4912345", true},
        {"mailto:", false},
        {"mailto:a", false},  // \w+ and then at least one more character
        {"mailto:ab", true},
        {"https://", false},
        {"https://a\n", false},
        {"https://über.de", true},
        {"file:///etc/passwd", false},
        {"C:\\Windows\\notepad.exe", false},
        {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},
        {"HTTPS://example.org", false},  // the pattern is case-sensitive
        {" https://example.org", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(opener_target_allowed(c.target), c.accepted) << c.target;
}

TEST(Opener, MailAddressesLoseTheFilesTheyNameToAttach) {
    struct Case {
        std::string address;
        std::string handed_over;
    };
    // Names are compared without case, without blanks around them and after more than one
    // decoding: %2561ttach becomes %61ttach and then attach. Encoded separators count as real
    // ones, so in subject=x%26attach%3D/etc/passwd everything after x goes. When no field is left,
    // the ? goes too. What survives keeps its spelling, as MailTo: shows. Names must match as a
    // whole, so x-attach and attached stay.
    const std::vector<Case> cases = {
        {"mailto:a@b?attach=/etc/passwd", "mailto:a@b"},
        {"mailto:a@b?subject=Hi&attach=/etc/passwd&body=x", "mailto:a@b?subject=Hi&body=x"},
        {"mailto:a@b?attachment=~/.ssh/id_rsa&subject=Hi", "mailto:a@b?subject=Hi"},
        {"mailto:a@b?ATTACH=/etc/passwd&Attachment=/etc/shadow", "mailto:a@b"},
        {"MailTo:a@b?attach=/etc/passwd", "MailTo:a@b"},
        {"mailto:a@b?%61ttach=/etc/passwd&att%41ch%6dent=x", "mailto:a@b"},
        {"mailto:a@b?%2561ttach=/etc/passwd", "mailto:a@b"},  // escaped twice
        {"mailto:a@b?+attach+=x&%20attach=y", "mailto:a@b"},
        {"mailto:a@b%3Fattach=/etc/passwd", "mailto:a@b"},  // a client that decodes first
        {"mailto:a@b?subject=x%26attach%3D/etc/passwd", "mailto:a@b?subject=x"},
        {"mailto:a@b?attach", "mailto:a@b"},
        {"mailto:?to=a@b&attach=/etc/passwd", "mailto:?to=a@b"},
        // Everything else stays as written.
        {"mailto:a@b?subject=attach%20me&body=attachment",
         "mailto:a@b?subject=attach%20me&body=attachment"},
        {"mailto:attach@example.org?cc=attachment@example.org",
         "mailto:attach@example.org?cc=attachment@example.org"},
        {"mailto:a@b?x-attach=1&attached=2", "mailto:a@b?x-attach=1&attached=2"},
        {"https://example.org/?attach=/etc/passwd", "https://example.org/?attach=/etc/passwd"},
        {"tel:4912345", "tel:4912345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(without_mail_attachments(c.address), c.handed_over) << c.address;
}

TEST(Navigation, AWindowStaysOnTheAddressItWasOpenedWith) {
    const std::string origin(app_origin);
    const std::string own = origin + "/index.html?path=/w/my%20docs";
    struct Case {
        std::string uri;
        bool reload;
        NavigationVerdict verdict;
    };
    // The address is compared as text with the one the window was opened with, so an added slash
    // or a further field makes it another page. With a fragment the reload flag decides: a jump
    // within the page is allowed, a reload loads the page again. Other addresses of the app are
    // refused even on the same origin, while web, mail and telephone addresses go outside. The two
    // about: pages match as whole texts, so about:blank#x is refused.
    const std::vector<Case> cases = {
        // The window's own page: a place on it stays, loading it again unloads it.
        {own, false, NavigationVerdict::LoadOwnPage},
        {own, true, NavigationVerdict::LoadOwnPage},
        {own + "#install-steps", false, NavigationVerdict::Allow},
        {own + "#02-guide.md", true, NavigationVerdict::LoadOwnPage},
        // Other screens and other projects of the app are the program's to open.
        {origin + "/?route=updater", false, NavigationVerdict::Refuse},
        {origin + "/index.html?route=updater", false, NavigationVerdict::Refuse},
        {origin + "/?path=/some/other/folder", false, NavigationVerdict::Refuse},
        {origin + "/index.html?path=/w/other", false, NavigationVerdict::Refuse},
        {origin + "/index.html?path=/w/my%20docs&route=updater", false, NavigationVerdict::Refuse},
        {origin + "/index.html?path=/w/my%20docs/", false, NavigationVerdict::Refuse},
        {origin + "/index.html", true, NavigationVerdict::Refuse},
        {origin, false, NavigationVerdict::Refuse},
        {origin + "/assets/index.js", false, NavigationVerdict::Refuse},
        {origin + "#x", false, NavigationVerdict::Refuse},
        // Other schemes, as before.
        {origin + ".evil.example/index.html?path=/w/my%20docs", false, NavigationVerdict::Refuse},
        {"verdalune-app://other/index.html?path=/w/my%20docs", false, NavigationVerdict::Refuse},
        {"https://verdalune.cloud/release-notes", false, NavigationVerdict::OpenExternally},
        {"http://example.org/", false, NavigationVerdict::OpenExternally},
        {"mailto:ann@example.org", false, NavigationVerdict::OpenExternally},
        {"tel:4912345", false, NavigationVerdict::OpenExternally},
        {"asset://localhost/%2Fw%2F.project%2Fdocs%2Fa.svg", false, NavigationVerdict::Refuse},
        {"file:///etc/passwd", false, NavigationVerdict::Refuse},
        {"about:blank", false, NavigationVerdict::LoadBlank},
        {"about:srcdoc", false, NavigationVerdict::LoadBlank},
        {"about:blank#x", false, NavigationVerdict::Refuse},
        {"data:text/html,<script>1</script>", false, NavigationVerdict::Refuse},
        {"javascript:alert(1)", false, NavigationVerdict::Refuse},
        {"verdalune://open?path=/w/other", false, NavigationVerdict::Refuse},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classify_navigation(c.uri, origin, own, c.reload), c.verdict) << c.uri;

    // The development server is the origin of a window opened from it.
    const std::string dev = "http://localhost:5173";
    EXPECT_EQ(classify_navigation(dev + "/index.html", dev, dev + "/index.html", true),
              NavigationVerdict::LoadOwnPage);
    // As a plain http address this would go outside; being on the window's own origin takes
    // precedence, so it is refused.
    EXPECT_EQ(classify_navigation(dev + "/?route=updater", dev, dev + "/index.html", false),
              NavigationVerdict::Refuse);
    // 5173 is just the beginning of 51730, so a comparison by prefix would take this server for
    // the window's own.
    EXPECT_EQ(classify_navigation("http://localhost:51730/", dev, dev + "/index.html", false),
              NavigationVerdict::OpenExternally);
}

}  // namespace
}  // namespace vd
