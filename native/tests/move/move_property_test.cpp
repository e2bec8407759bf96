// Random trees, random moves, creations and deletions: no sequence of them may lose, duplicate or
// overwrite a page. Each page holds a unique text, so the multiset of file contents in the docs
// root is the invariant; it changes only by what a create adds or a delete reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "docs/docs_fixture.hpp"
#include "fs_commands/doc_move.hpp"
#include "fs_commands/doc_order.hpp"
#include "move/tree_snapshot.hpp"

namespace vd {
namespace {

using test::DocsProject;
using test::snapshot;
using Tree = std::map<std::string, std::string>;
using Contents = std::multiset<std::string>;

constexpr const char* kBares[] = {"notes", "a", "guide", "notes", "b"};

Contents file_contents(const Tree& tree) {
    Contents out;
    for (const auto& [rel, content] : tree) {
        if (content != "<dir>")
            out.insert(content);
    }
    return out;
}

Tree files_only(const Tree& tree) {
    Tree out;
    for (const auto& [rel, content] : tree) {
        if (content != "<dir>")
            out.emplace(rel, content);
    }
    return out;
}

// The contents at `rel` and below it (a folder's whole subtree).
Contents contents_under(const Tree& tree, const std::string& rel) {
    Contents out;
    for (const auto& [path, content] : tree) {
        if (content != "<dir>" && (path == rel || starts_with(path, rel + "/")))
            out.insert(content);
    }
    return out;
}

std::string folder_of(const std::string& rel) {
    const size_t slash = rel.rfind('/');
    return slash == std::string::npos ? std::string() : rel.substr(0, slash);
}

class MoveProperty : public DocsProject {
  protected:
    std::mt19937 random;
    int counter = 0;

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); }

    std::string page_name(size_t position) {
        const std::string bare = kBares[pick(std::size(kBares))];
        switch (pick(6)) {
            case 0:
                return std::to_string(position) + "-" + bare + ".md";  // one-digit style
            case 1:
                return bare + std::to_string(counter) + ".md";  // no prefix
            default: {
                char prefix[24];
                std::snprintf(prefix, sizeof prefix, "%02zu-", position);
                return prefix + bare + ".md";
            }
        }
    }

    void build(const std::string& rel, int depth) {
        const size_t count = 1 + pick(depth == 0 ? 7 : 4);
        if (pick(3) == 0)
            files({{rel + "index.md", "page #" + std::to_string(++counter)}});
        for (size_t i = 1; i <= count; ++i) {
            const std::string name = page_name(i);
            if (path_exists(docs + "/" + rel + name))
                continue;
            files({{rel + name, "page #" + std::to_string(++counter)}});
            if (depth < 2 && pick(3) == 0)
                build(rel + name.substr(0, name.size() - 3) + "/", depth + 1);
        }
        // A folder without a page of its own, named as a renumbered page could be named.
        if (pick(2) == 0) {
            char loose[64];
            std::snprintf(loose, sizeof loose, "%02zu-%s/01-p%d.md", 1 + pick(count + 1),
                          kBares[pick(std::size(kBares))], counter);
            if (!path_exists(docs + "/" + rel + loose))
                files({{rel + loose, "page #" + std::to_string(++counter)}});
        }
    }

    std::vector<std::string> pages_of(const Tree& tree) {
        std::vector<std::string> out;
        for (const auto& [rel, content] : tree) {
            if (content != "<dir>" && ends_with(rel, ".md"))
                out.push_back(rel);
        }
        return out;
    }

    // Every folder touched by a move is numbered 01, 02, ... in page order, index.md aside; a
    // number is passed over only where it would name the page after a folder that is not its own.
    void expect_numbered(const std::string& folder_rel) {
        const std::string folder = folder_rel.empty() ? docs : docs + "/" + folder_rel;
        std::vector<std::string> stems;
        for (const auto& [rel, content] : snapshot(folder)) {
            if (content != "<dir>" && rel.find('/') == std::string::npos && ends_with(rel, ".md") &&
                rel != "index.md")
                stems.push_back(rel.substr(0, rel.size() - 3));
        }
        std::sort(stems.begin(), stems.end(),
                  [](const auto& a, const auto& b) { return doc_path_less(a, b); });
        size_t position = 1;
        for (const std::string& stem : stems) {
            const std::string bare(strip_order_prefix(stem));
            for (;; ++position) {
                char prefix[24];
                std::snprintf(prefix, sizeof prefix, "%02zu-", position);
                if (prefix + bare == stem || !path_exists(folder + "/" + prefix + bare))
                    break;
            }
            char prefix[24];
            std::snprintf(prefix, sizeof prefix, "%02zu-", position);
            EXPECT_EQ(stem, prefix + bare) << folder_rel;
            ++position;
        }
    }

    // Pages that had no sub-pages gain none but the moved page's: no page adopts a folder.
    void expect_no_adoption(const Tree& before, const Tree& after, const std::string& src) {
        // New pages of one title share their text; only pages told apart by it are followed.
        std::map<std::string, std::string> page_by_content;
        const Contents all = file_contents(before);
        for (const auto& [rel, content] : before) {
            if (content != "<dir>" && ends_with(rel, ".md") && all.count(content) == 1)
                page_by_content[content] = rel;
        }
        const std::string src_stem = src.substr(0, src.size() - 3);
        Contents moved = contents_under(before, src_stem);
        moved.insert(before.at(src));
        for (const auto& [rel, content] : after) {
            if (content == "<dir>" || !ends_with(rel, ".md"))
                continue;
            const std::string was = page_by_content[content];
            if (was.empty() || before.count(was.substr(0, was.size() - 3) + "/"))
                continue;  // it had a folder of its own already
            for (const std::string& sub : contents_under(after, rel.substr(0, rel.size() - 3)))
                EXPECT_TRUE(moved.count(sub)) << rel << " took in " << sub;
        }
    }

    void one_operation(Contents& expected) {
        const Tree before = snapshot(docs);
        const auto pages = pages_of(before);
        const size_t kind = pick(10);
        if (kind < 7 && !pages.empty()) {
            const std::string src = pages[pick(pages.size())];
            const std::string stem = src.substr(0, src.size() - 3);
            std::vector<std::string> dests = {"", folder_of(src), stem + "/x",
                                              "new" + std::to_string(pick(3))};
            for (const auto& [rel, content] : before) {
                if (content == "<dir>")
                    dests.push_back(rel.substr(0, rel.size() - 1));
            }
            for (const std::string& page : pages)
                dests.push_back(page.substr(0, page.size() - 3));
            const std::string dest = dests[pick(dests.size())];
            const auto position = static_cast<std::int64_t>(pick(12));
            SCOPED_TRACE("move " + src + " to '" + dest + "' at " + std::to_string(position));
            auto outcome = run(
                "move_doc", {{"srcRel", src}, {"destParentRel", dest}, {"destPosition", position}});
            const Tree after = snapshot(docs);
            EXPECT_EQ(file_contents(after), expected);
            if (!outcome) {
                // A refused or undone move leaves every file where it was.
                EXPECT_EQ(files_only(after), files_only(before)) << outcome.error().text;
                return;
            }
            const std::string answer = *outcome;
            ASSERT_TRUE(after.count(answer)) << answer;
            EXPECT_EQ(after.at(answer), before.at(src));
            EXPECT_EQ(contents_under(after, answer.substr(0, answer.size() - 3)),
                      contents_under(before, stem));
            expect_numbered(folder_of(answer));
            expect_no_adoption(before, after, src);
        } else if (kind < 8 && !pages.empty()) {
            const std::string parent = pages[pick(pages.size())];
            SCOPED_TRACE("create_subpage of " + parent);
            auto outcome =
                run("create_subpage", {{"parentDocRel", parent}, {"title", kBares[pick(5)]}});
            if (outcome)
                expected.insert(test::read_file(docs + "/" + std::string(*outcome)));
            EXPECT_EQ(file_contents(snapshot(docs)), expected);
        } else if (!pages.empty()) {
            const std::string target = pages[pick(pages.size())];
            SCOPED_TRACE("delete " + target);
            auto outcome = run("delete_doc", {{"relPath", target}});
            ASSERT_TRUE(outcome.ok()) << outcome.error().text;
            for (const Json& removed : *outcome) {
                std::string rel = removed;
                if (ends_with(rel, "/"))
                    rel.pop_back();
                for (const std::string& content : contents_under(before, rel))
                    expected.erase(expected.find(content));
            }
            EXPECT_EQ(file_contents(snapshot(docs)), expected);
        }
    }
};

TEST_F(MoveProperty, RandomOperationsNeverLoseOrReplaceAPage) {
    // 114 once led move_doc's answer to a sibling that had held the new name before.
    const std::uint32_t seeds[] = {1, 7, 42, 114, 2024, 31337};
    int operations = 0;
    for (const std::uint32_t seed : seeds) {
        test::TempDir fresh;
        root = fresh / "p";
        docs = fresh / "p/.project/docs";
        test::make_dirs(docs);
        random.seed(seed);
        counter = 0;  // each seed builds the same tree whatever ran before it
        build("", 0);
        Contents expected = file_contents(snapshot(docs));
        for (int step = 0; step < 80; ++step, ++operations) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", step " + std::to_string(step));
            one_operation(expected);
            for (const auto& [rel, content] : snapshot(docs)) {
                const std::string name = rel.substr(rel.rfind('/', rel.size() - 2) + 1);
                EXPECT_FALSE(starts_with(name, "__mv_") || starts_with(name, "__re_") ||
                             starts_with(name, "__rn_"))
                    << rel;
            }
            if (HasFailure())
                return;
        }
    }
    EXPECT_GE(operations, 400);
}

}  // namespace
}  // namespace vd
