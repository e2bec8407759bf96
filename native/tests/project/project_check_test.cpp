/*
 * Checks how a folder is recognised as a project, how its first docs page is created, and how
 * paths are kept below the docs root. Recognition and creation run through named commands, while
 * the path helpers are called directly. The tests work on real folders, links and permissions in a
 * temporary directory. Error texts are compared whole, so a change of wording in the code under
 * test fails here.
 */
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <gtest/gtest.h>

#include "common/paths.hpp"
#include "project/project_check.hpp"
#include "support/commands.hpp"
#include "support/git_env.hpp"

namespace vd {
namespace {

using test::call;
using test::json;
using test::make_dirs;
using test::read_file;
using test::TempDir;
using test::write_file;

// Members are built in declaration order and destroyed in reverse, so git_env is in place before
// tmp exists and until after it is gone.
class ProjectCheck : public ::testing::Test {
  protected:
    test::HermeticGit git_env;
    TempDir tmp;

    // A failed command is recorded as a test failure before null is returned, so a test that
    // expects null cannot pass because of an error.
    Json validate(const std::string& path) {
        auto outcome = call("validate_project", Json{{"path", path}});
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() ? *outcome : Json();
    }
    // Hands back the result unopened, since callers check refusals as well as successes.
    Result<Json> init(const std::string& root) {
        return call("init_docs", Json{{"projectRoot", root}});
    }
};

// Not being a project is an ordinary answer, not an error. A file, a missing path, a folder
// outside a working tree and an empty path all give null.
TEST_F(ProjectCheck, NonProjectsAnswerNull) {
    write_file(tmp / "file.txt", "x");
    make_dirs(tmp / "plain/folder");
    EXPECT_TRUE(validate(tmp / "file.txt").is_null());
    EXPECT_TRUE(validate(tmp / "missing").is_null());
    EXPECT_TRUE(validate(tmp / "plain/folder").is_null());
    EXPECT_TRUE(validate("").is_null());
}

TEST_F(ProjectCheck, FolderDeepInsideAWorkingTreeIsAProject) {
    test::git_init(tmp / "repo");
    make_dirs(tmp / "repo/a/b/c");
    // The root is the folder asked about, not the top of the working tree, so the display name is
    // "c" and not "repo". Comparing the dumped text also fixes the order of the keys. The expected
    // path is built from tmp, so tmp's own path has to be canonical already.
    const Json info = validate(tmp / "repo/a/b/c");
    EXPECT_EQ(info.dump(),
              R"({"root":")" + (tmp / "repo/a/b/c") + R"(","display_name":"c","has_docs":false})");
}

TEST_F(ProjectCheck, GitFileCountsLikeAGitFolderAndIsNotRead) {
    make_dirs(tmp / "worktree");
    // The path in this file leads nowhere, so the folder passes only if the presence of .git is
    // enough.
    write_file(tmp / "worktree/.git", "gitdir: /nowhere/at/all\n");
    EXPECT_EQ(validate(tmp / "worktree")["root"], tmp / "worktree");
}

TEST_F(ProjectCheck, RelativeAndLinkedSpellingsGiveOneCanonicalRoot) {
    test::git_init(tmp / "repo");
    test::make_symlink(tmp / "repo", tmp / "alias");
    const Json direct = validate(tmp / "repo");
    EXPECT_EQ(validate(tmp / "alias/.")["root"], direct["root"]);
    // As text this shortens to repo, but the file system cannot step through a missing folder, so
    // there is no root. Once sub exists, the same route leads to repo.
    EXPECT_EQ(validate(tmp / "repo/sub/../")["root"], Json(nullptr));  // sub does not exist
    make_dirs(tmp / "repo/sub");
    EXPECT_EQ(validate(tmp / "repo/sub/..")["root"], direct["root"]);
}

TEST_F(ProjectCheck, HasDocsFollowsTheDocsFolder) {
    test::git_init(tmp / "repo");
    make_dirs(tmp / "repo/.project/docs");
    EXPECT_EQ(validate(tmp / "repo")["has_docs"], true);
    write_file(tmp / "repo2/.git/HEAD", "");
    write_file(tmp / "repo2/.project/docs", "a file, not a folder");
    // The comparison is with false, not null, so repo2 must still be recognised as a project
    // although a file stands where its docs folder would be.
    EXPECT_EQ(validate(tmp / "repo2")["has_docs"], false);
}

TEST_F(ProjectCheck, NonUtf8FolderNameIsShownAsProjectAndRootIsLossy) {
    // The byte E9 opens a three-byte UTF-8 sequence that never continues, so the name is not valid
    // text. The display name falls back to a fixed word, while the root keeps "caf" and shows
    // U+FFFD for the bad byte. That root no longer spells the folder's name on disk.
    const std::string odd = tmp / "caf\xE9";
    test::git_init(odd);
    const Json info = validate(odd);
    EXPECT_EQ(info["display_name"], "project");
    EXPECT_EQ(info["root"], tmp / "caf\xEF\xBF\xBD");
}

// The quotes in the folder name must reach both the title and the heading unescaped. The whole
// file is compared, so blank lines and the final newline count too.
TEST_F(ProjectCheck, InitCreatesTheFirstPageByteForByte) {
    const std::string root = tmp / "My \"Handbook\" docs";
    test::git_init(root);
    auto outcome = init(root);
    ASSERT_TRUE(outcome.ok()) << outcome.error().text;
    EXPECT_EQ((*outcome)["root"], root);
    EXPECT_EQ((*outcome)["display_name"], "My \"Handbook\" docs");
    EXPECT_EQ((*outcome)["has_docs"], true);
    EXPECT_EQ(read_file(root + "/.project/docs/index.md"),
              "---\n"
              "title: My \"Handbook\" docs\n"
              "icon: book-open\n"
              "---\n"
              "\n"
              "# My \"Handbook\" docs\n"
              "\n"
              "Welcome to your project documentation. Anything you write in this folder shows up "
              "in the sidebar \xE2\x80\x94 start with this page or add new `.md` files alongside "
              "it.\n");
}

// Only index.md decides whether docs are initialised; a docs folder that already holds other pages
// is filled in, not refused.
TEST_F(ProjectCheck, InitFillsAnExistingDocsFolderAndLeavesOtherFiles) {
    test::git_init(tmp / "repo");
    write_file(tmp / "repo/.project/docs/01-guide.md", "guide");
    ASSERT_TRUE(init(tmp / "repo").ok());
    EXPECT_EQ(read_file(tmp / "repo/.project/docs/01-guide.md"), "guide");
    EXPECT_TRUE(
        test::read_file(tmp / "repo/.project/docs/index.md").starts_with("---\ntitle: repo\n"));
}

TEST_F(ProjectCheck, InitRefusesEveryExistingIndexAndWritesNothing) {
    const std::string already =
        "Docs already initialized \xE2\x80\x94 .project/docs/index.md exists";
    test::git_init(tmp / "file");
    write_file(tmp / "file/.project/docs/index.md", "mine");
    test::git_init(tmp / "folder");
    make_dirs(tmp / "folder/.project/docs/index.md");
    test::git_init(tmp / "dangling");
    make_dirs(tmp / "dangling/.project/docs");
    // A check that follows links would see no index here, and writing through the link would
    // create `nowhere`. The last expectation of this test rules that out.
    test::make_symlink(tmp / "nowhere", tmp / "dangling/.project/docs/index.md");
    for (const char* name : {"file", "folder", "dangling"}) {
        auto outcome = init(tmp / name);
        ASSERT_FALSE(outcome.ok()) << name;
        EXPECT_EQ(outcome.error().text, already) << name;
    }
    EXPECT_EQ(read_file(tmp / "file/.project/docs/index.md"), "mine");
    EXPECT_FALSE(path_exists(tmp / "nowhere"));
}

// Each text names the step that failed, so the cases also show the order of the steps: resolve the
// root, look for a working tree, create the folders, write the page.
TEST_F(ProjectCheck, InitErrors) {
    make_dirs(tmp / "plain");
    auto outside = init(tmp / "plain");
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().text, "Not inside a git working tree");

    auto missing = init(tmp / "missing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().text, "invalid project_root: No such file or directory (os error 2)");

    test::git_init(tmp / "blocked");
    // With a file in the way, .project/docs cannot be created, and the error is EEXIST (17).
    write_file(tmp / "blocked/.project", "a file where the folder belongs");
    auto blocked = init(tmp / "blocked");
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error().text, "create docs dir: File exists (os error 17)");

    if (geteuid() != 0) {  // root writes anywhere
        test::git_init(tmp / "readonly");
        make_dirs(tmp / "readonly/.project/docs");
        // Mode 0555 allows looking into the folder but not adding to it, so the search for an
        // existing index succeeds and the write is the step that fails.
        chmod((tmp / "readonly/.project/docs").c_str(), 0555);
        auto denied = init(tmp / "readonly");
        ASSERT_FALSE(denied.ok());
        EXPECT_EQ(denied.error().text, "write index.md: Permission denied (os error 13)");
    }
}

// A write cut short (here by a file-size limit) must not leave a partial first page, which would
// answer "already initialized" to every retry.
TEST_F(ProjectCheck, InitWhoseWriteFailsLeavesNoIndexAndCanBeRetried) {
    test::git_init(tmp / "repo");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, the write returns EFBIG (27) instead.
    const auto saved_signal = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit keeps its value, so an unprivileged process
    // can raise the soft one again.
    struct rlimit small = saved;
    small.rlim_cur = 40;  // the first page is longer, so the write stops part-way
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto cut = init(tmp / "repo");
    // Both settings belong to the whole process and a failed ASSERT leaves the test at once, so
    // they are restored before anything is checked. Otherwise later tests would run under the
    // 40-byte limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, saved_signal);

    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error().text, "write index.md: File too large (os error 27)");
    EXPECT_TRUE(is_directory(tmp / "repo/.project/docs"));  // the folders stay
    EXPECT_FALSE(path_exists(tmp / "repo/.project/docs/index.md"));
    auto retry = init(tmp / "repo");
    ASSERT_TRUE(retry.ok()) << retry.error().text;
    EXPECT_TRUE(read_file(tmp / "repo/.project/docs/index.md").ends_with("alongside it.\n"));
}

TEST(ProjectPaths, InsideIsComponentWise) {
    // The root counts as inside itself. "docs2" begins with the text "docs" but is a different
    // component, so a plain prefix comparison would wrongly accept it. Doubled slashes and "."
    // components make no difference.
    struct Case {
        const char* candidate;
        const char* root;
        bool inside;
    } cases[] = {
        {"/p/.project/docs", "/p/.project/docs", true},
        {"/p/.project/docs/a/b.md", "/p/.project/docs", true},
        {"/p/.project/docs2/a.md", "/p/.project/docs", false},
        {"/p/.project/doc", "/p/.project/docs", false},
        {"/p/.project", "/p/.project/docs", false},
        {"/p//.project/docs/./a", "/p/.project/docs", true},
        {"relative/docs", "/p/.project/docs", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_is_inside(c.candidate, c.root), c.inside) << c.candidate;
    }
}

// What a folder chooser's location entry holds when the toolkit would read it as the folder
// above: the typed text names the chosen folder.
TEST(ProjectPaths, TextTypedToADotNamesTheFolderItEndsIn) {
    // A path is expected only if the last component is exactly "." or "..", so ".git" and "..."
    // give none. Relative text goes below the shown folder and "~" becomes the home folder. The
    // final dot is kept, not resolved: "handbook/." becomes "/shown/handbook/.".
    struct Case {
        const char* text;
        std::optional<std::string> path;
    } cases[] = {
        {"/srv/handbook/.", "/srv/handbook/."},
        {"/srv/handbook/..", "/srv/handbook/.."},
        {"handbook/.", "/shown/handbook/."},
        {".", "/shown/."},
        {"~/handbook/.", "/home/ann/handbook/."},
        {"/srv/handbook", std::nullopt},
        {"/srv/handbook/", std::nullopt},
        {"/srv/handbook/.git", std::nullopt},
        {"/srv/...", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(path_typed_to_a_dot(c.text, "/shown", "/home/ann"), c.path) << c.text;
}

TEST_F(ProjectCheck, EverySpellingOfAFolderGivesItsOneRoot) {
    test::git_init(tmp / "repo");
    // The plain spelling sets the expected root; the others add slashes or "." at the end, or a
    // doubled slash in the middle.
    const Json root = validate(tmp / "repo")["root"];
    for (const std::string& spelling :
         {tmp / "repo/", tmp / "repo/.", tmp / "repo/./", tmp.path() + "//repo", tmp / "repo//"}) {
        EXPECT_EQ(validate(spelling)["root"], root) << spelling;
    }
}

// Adds a repository whose docs folder holds ordinary subfolders and one link, `escape`, that leads
// out of it.
class ParentDirResolution : public ProjectCheck {
  protected:
    // Runs before each test of this fixture, when tmp and git_env are already built.
    void SetUp() override {
        test::git_init(tmp / "repo");
        make_dirs(tmp / "repo/.project/docs/02-guides");
        make_dirs(tmp / "repo/.project/docs/with space");
        make_dirs(tmp / "outside");
        test::make_symlink(tmp / "outside", tmp / "repo/.project/docs/escape");
    }
    std::string docs() { return tmp / "repo/.project/docs"; }
};

TEST_F(ParentDirResolution, ResolvesAndConfines) {
    // Spaces and slashes are trimmed at the ends only: " /02-guides/ " becomes "02-guides", while
    // "with space" keeps its inner space. The path is resolved before it is confined. That is why
    // `escape` is refused although its spelling stays inside docs, and why "../missing" is
    // reported as not found rather than as an escape.
    struct Case {
        std::string rel;
        std::string expected;  // folder, or "!" + error text
    } cases[] = {
        {"", docs()},
        {"/", docs()},
        {"./", docs()},
        {".", docs()},
        {" /02-guides/ ", docs() + "/02-guides"},
        {"  with space/ ", docs() + "/with space"},
        {"..", "!parent escapes docs root"},
        {"../..", "!parent escapes docs root"},
        {"escape", "!parent escapes docs root"},
        // Slashes are trimmed first, so an absolute path is taken below the docs root.
        {tmp / "outside", "!parent dir not found: No such file or directory (os error 2)"},
        {"../missing", "!parent dir not found: No such file or directory (os error 2)"},
    };
    for (const Case& c : cases) {
        auto resolved = resolve_parent_dir(tmp / "repo", c.rel);
        // Looking at the first character needs a non-empty string, so a row must always state a
        // folder or an error.
        if (c.expected.front() == '!') {
            ASSERT_FALSE(resolved.ok()) << c.rel;
            EXPECT_EQ(resolved.error().text, c.expected.substr(1)) << c.rel;
        } else {
            ASSERT_TRUE(resolved.ok()) << c.rel << ": " << resolved.error().text;
            EXPECT_EQ(resolved->parent, c.expected) << c.rel;
            EXPECT_EQ(resolved->docs, docs());
        }
    }
}

TEST_F(ParentDirResolution, DocsRootErrors) {
    make_dirs(tmp / "nodocs");
    // The folder is not a git working tree either, yet the error concerns the docs folder: this
    // lookup does not ask for a repository.
    auto missing_docs = resolve_docs_root(tmp / "nodocs");
    ASSERT_FALSE(missing_docs.ok());
    EXPECT_EQ(missing_docs.error().text,
              "missing .project/docs: No such file or directory (os error 2)");
    // The project root is resolved first, so a missing project is reported as such and not as
    // missing docs.
    auto missing_root = resolve_parent_dir(tmp / "gone", "");
    ASSERT_FALSE(missing_root.ok());
    EXPECT_EQ(missing_root.error().text,
              "invalid project_root: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace vd
