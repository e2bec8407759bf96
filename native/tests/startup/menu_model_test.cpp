/*
 * Tests the application menu as a tree of nodes: its layout, the Open Recent submenu, and the
 * items that are enabled only for project windows. Small helpers turn a tree into text lines, make
 * numbered recent entries and find a node by its id. Most tests build a tree, some change it in
 * place, and then they inspect the nodes. Two text conversions, for host names and accelerators,
 * are checked at the end.
 */
#include "main/menu_model.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vd {
namespace {

// One line per node, depth-first: "<path> <kind> <id> | <label> | <accelerator> [disabled]".
void flatten(const std::vector<MenuNode>& nodes, const std::string& path,
             std::vector<std::string>& out) {
    for (const MenuNode& node : nodes) {
        std::string kind;
        // There is no default case, so a kind added to the enum needs its own case here or its
        // lines come out with no kind.
        switch (node.kind) {
            case MenuNode::Kind::Item:
                kind = "item";
                break;
            case MenuNode::Kind::Separator:
                kind = "---";
                break;
            case MenuNode::Kind::Submenu:
                kind = "submenu";
                break;
            case MenuNode::Kind::Predefined:
                kind = "predefined";
                break;
        }
        // A top-level node has an empty path, so its line begins with a space, and an empty id
        // leaves two spaces in a row: " submenu  | File | ".
        std::string line = path + " " + kind;
        // Labels are printed for items and submenus only. A wrong label on a predefined item goes
        // unnoticed in these lines and needs a check of its own.
        if (node.kind == MenuNode::Kind::Item || node.kind == MenuNode::Kind::Submenu)
            line += " " + node.id + " | " + node.label + " | " + node.accelerator;
        if (node.kind == MenuNode::Kind::Predefined)
            line += " " + std::to_string(static_cast<int>(node.predefined));
        if (!node.enabled)
            line += " [disabled]";
        out.push_back(line);
        // The node's line is already out, so a parent comes before its children. They get the
        // chain of labels as their path, for example "File/Open Recent", with no leading slash at
        // the top level.
        flatten(node.children, path.empty() ? node.label : path + "/" + node.label, out);
    }
}

std::vector<std::string> flat(const std::vector<MenuNode>& nodes) {
    std::vector<std::string> out;
    flatten(nodes, "", out);
    return out;
}

std::vector<RecentMenuEntry> entries(size_t count) {
    std::vector<RecentMenuEntry> list;
    // Counts from 1, so entries(2) gives "/p/1" labelled "P1" and "/p/2" labelled "P2", both
    // unpinned.
    for (size_t i = 1; i <= count; ++i)
        list.push_back({"/p/" + std::to_string(i), "P" + std::to_string(i), false});
    return list;
}

// Searches each node before its children and returns the first match, or null if there is none.
// The pointer leads into the given tree, so it holds only while that tree lives and its vectors
// are not changed.
const MenuNode* find(const std::vector<MenuNode>& nodes, std::string_view id) {
    for (const MenuNode& node : nodes) {
        if (node.id == id)
            return &node;
        if (const MenuNode* inner = find(node.children, id))
            return inner;
    }
    return nullptr;
}

TEST(AppMenu, TreeHasEverySubmenuItemLabelAndAcceleratorInOrder) {
    using P = PredefinedItem;
    // Builds the number from the enum just as flatten does, so the expected lines stay right if
    // the enum is renumbered.
    auto pre = [](P p) { return " predefined " + std::to_string(static_cast<int>(p)); };
    const std::vector<std::string> expected = {
        " submenu  | File | ",
        "File item menu:new-window | New Window | CmdOrCtrl+N",
        "File ---",
        "File item menu:open-folder | Open Folder\u2026 | CmdOrCtrl+O",
        "File item menu:open-folder-new-window | Open Folder in New Window\u2026 | "
        "CmdOrCtrl+Shift+O",
        "File item menu:open-cloud | Open from Cloud\u2026 | ",
        "File ---",
        "File submenu file.open_recent | Open Recent | ",
        "File/Open Recent item menu:recent-empty | (no recent projects) |  [disabled]",
        "File ---",
        "File" + pre(P::CloseWindow),
        " submenu  | Edit | ",
        "Edit" + pre(P::Undo),
        "Edit" + pre(P::Redo),
        "Edit ---",
        "Edit" + pre(P::Cut),
        "Edit" + pre(P::Copy),
        "Edit" + pre(P::Paste),
        "Edit" + pre(P::SelectAll),
        " submenu  | View | ",
        "View item menu:toggle-edit | Toggle Edit Mode | CmdOrCtrl+E",
        "View item menu:toggle-sidebar | Toggle Sidebar | CmdOrCtrl+B",
        "View item menu:toggle-toc | Toggle On-this-Page | CmdOrCtrl+J",
        "View ---",
        "View item menu:toggle-theme | Toggle Theme | CmdOrCtrl+Shift+L",
        "View ---",
        "View" + pre(P::FullScreen),
        " submenu  | Project | ",
        "Project item menu:save | Save | CmdOrCtrl+S",
        "Project item menu:publish | Publish\u2026 | CmdOrCtrl+Shift+P",
        "Project item menu:sync | Sync | ",
        "Project ---",
        "Project item menu:reveal-in-finder | Reveal Docs in File Manager | ",
        " submenu window | Window | ",
        "Window" + pre(P::Minimise),
        "Window" + pre(P::Maximise),
        "Window ---",
        "Window" + pre(P::CloseWindow),
        " submenu  | Help | ",
        "Help item menu:help | Verdalune Docs Help | ",
        "Help item menu:visit-website | Visit verdalune.cloud | ",
        "Help item menu:report-issue | Report Issue | ",
        "Help ---",
        "Help item menu:check-updates | Check for Updates\u2026 | ",
    };
    // The list of recents is empty, which is why Open Recent holds just the disabled placeholder.
    // The second argument ends up in the "Visit" label.
    EXPECT_EQ(flat(build_app_menu_tree({}, "verdalune.cloud")), expected);
}

TEST(AppMenu, FileCloseItemIsLabelledCloseWindow) {
    const auto menu = build_app_menu_tree({}, "x");
    // The close item is a predefined one, whose label the flattened lines leave out.
    EXPECT_EQ(menu[0].children.back().label, "Close Window");
}

TEST(OpenRecent, ShowsAtMostTwentyEntriesWithTheFirstNineOnNumberKeys) {
    struct Case {
        size_t entries;
        size_t shown;
    };
    // The sizes lie around both limits: 9 and 10 for the number keys, 20 and 25 for the cap.
    for (const Case c : {Case{1, 1}, Case{9, 9}, Case{10, 10}, Case{20, 20}, Case{25, 20}}) {
        SCOPED_TRACE(c.entries);
        const MenuNode recent = build_recent_submenu(entries(c.entries));
        EXPECT_EQ(recent.id, "file.open_recent");
        EXPECT_EQ(recent.label, "Open Recent");
        // The two extra children are the separator and Clear Recents, so 25 entries give 20 + 2 =
        // 22 children.
        ASSERT_EQ(recent.children.size(), c.shown + 2);
        for (size_t i = 0; i < c.shown; ++i) {
            const MenuNode& item = recent.children[i];
            EXPECT_EQ(item.id, "menu:recent:/p/" + std::to_string(i + 1));
            EXPECT_EQ(item.label, "P" + std::to_string(i + 1));
            // Index 8 is the ninth entry and gets CmdOrCtrl+9; from index 9 on the accelerator is
            // empty.
            EXPECT_EQ(item.accelerator, i < 9 ? "CmdOrCtrl+" + std::to_string(i + 1) : "");
            EXPECT_TRUE(item.enabled);
        }
        EXPECT_EQ(recent.children[c.shown].kind, MenuNode::Kind::Separator);
        EXPECT_EQ(recent.children[c.shown + 1].id, "menu:recent-clear");
        EXPECT_EQ(recent.children[c.shown + 1].label, "Clear Recents");
    }
}

TEST(OpenRecent, EmptyListHoldsOnlyTheDisabledPlaceholder) {
    const MenuNode recent = build_recent_submenu({});
    // With no entries there is neither a separator nor a Clear Recents item.
    ASSERT_EQ(recent.children.size(), 1u);
    EXPECT_EQ(recent.children[0].id, "menu:recent-empty");
    EXPECT_EQ(recent.children[0].label, "(no recent projects)");
    EXPECT_FALSE(recent.children[0].enabled);
}

TEST(OpenRecent, PinnedEntriesGetThePinAndIdsKeepTheStoredPath) {
    const MenuNode recent = build_recent_submenu({
        {"/home/a/My Handbook/", "Handbook", true},
        {"/srv/caf\u00e9", "Caf\u00e9", false},
    });
    // The pin is put in front of the label only. The id must keep the exact path, last slash
    // included, because the menu handler takes the path to open from it.
    EXPECT_EQ(recent.children[0].label, "\U0001F4CC Handbook");
    EXPECT_EQ(recent.children[0].id, "menu:recent:/home/a/My Handbook/");
    EXPECT_EQ(recent.children[1].label, "Caf\u00e9");
    EXPECT_EQ(recent.children[1].id, "menu:recent:/srv/caf\u00e9");
}

TEST(ProjectOnlyItems, FollowTheLabelOfTheWindowCreatedOrFocusedLast) {
    struct Case {
        const char* label;
        bool enabled;
    };
    // The label has to start with "project-" in this exact case: the bare prefix is enough, while
    // "project" without the dash and "Project-1" are not.
    const Case cases[] = {
        {"project-0badf00d", true}, {"project-", true},   {"project", false},
        {"picker", false},          {"Project-1", false}, {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto menu = build_app_menu_tree(entries(0), "x");
        update_project_menu_items(menu, c.label);
        for (const std::string_view id : project_only_menu_ids)
            EXPECT_EQ(find(menu, id)->enabled, c.enabled) << id;
        // Items outside the project-only list keep their state in both directions: these stay
        // enabled under the picker, and the placeholder stays disabled under a project window.
        EXPECT_TRUE(find(menu, "menu:toggle-theme")->enabled);
        EXPECT_TRUE(find(menu, "menu:new-window")->enabled);
        EXPECT_TRUE(find(menu, "menu:check-updates")->enabled);
        EXPECT_FALSE(find(menu, "menu:recent-empty")->enabled);
    }
}

TEST(ProjectOnlyItems, AllStartEnabledAndCanBeReenabled) {
    auto menu = build_app_menu_tree({}, "x");
    for (const std::string_view id : project_only_menu_ids)
        EXPECT_TRUE(find(menu, id)->enabled);
    // Both updates run on the same tree, so the second must set the flag again and not merely
    // leave it as it was.
    update_project_menu_items(menu, "picker");
    update_project_menu_items(menu, "project-1");
    for (const std::string_view id : project_only_menu_ids)
        EXPECT_TRUE(find(menu, id)->enabled);
}

TEST(ProjectOnlyItems, OnlyPlainItemsChangeWhateverTheirId) {
    std::vector<MenuNode> menu(1);
    menu[0].kind = MenuNode::Kind::Submenu;
    // The submenu borrows the id of the Save item and must stay enabled all the same. The update
    // still has to descend through it and the submenu below to reach the plain item.
    menu[0].id = "menu:save";
    menu[0].children.resize(1);
    menu[0].children[0].kind = MenuNode::Kind::Submenu;
    menu[0].children[0].children.resize(1);
    menu[0].children[0].children[0].id = "menu:sync";  // a plain item two levels down
    update_project_menu_items(menu, "picker");
    EXPECT_TRUE(menu[0].enabled);
    EXPECT_FALSE(menu[0].children[0].children[0].enabled);
}

TEST(OpenRecent, RebuildReplacesTheSubmenuAtItsPlaceBetweenTheSeparators) {
    auto menu = build_app_menu_tree({}, "x");
    ASSERT_TRUE(replace_recent_submenu(menu, build_recent_submenu(entries(3))));
    // Open Recent is at index 6 in File: New Window is 0, a separator 1, the three open items 2 to
    // 4, and another separator 5. Its five children are three entries, a separator and Clear
    // Recents.
    const auto& file = menu[0].children;
    EXPECT_EQ(file[5].kind, MenuNode::Kind::Separator);
    EXPECT_EQ(file[6].id, "file.open_recent");
    EXPECT_EQ(file[6].children.size(), 5u);
    EXPECT_EQ(file[7].kind, MenuNode::Kind::Separator);
    EXPECT_EQ(file.size(), 9u);

    // A tree without an Open Recent submenu has nothing to replace, which is reported as false.
    std::vector<MenuNode> without(1);
    EXPECT_FALSE(replace_recent_submenu(without, build_recent_submenu({})));
    EXPECT_EQ(rebuild_recent_failed_text("boom"), "rebuild Open Recent failed: boom");
}

TEST(AppMenu, HostNameOfTheWebsiteAddress) {
    // Scheme, user name, port, path, query and fragment are cut off, and a missing scheme is
    // accepted. The brackets of an IPv6 address stay, and the colons inside them must not be taken
    // for the start of a port.
    const std::pair<const char*, const char*> cases[] = {
        {"https://verdalune.cloud", "verdalune.cloud"},
        {"https://verdalune.cloud/docs?x#y", "verdalune.cloud"},
        {"http://user@www.verdalune.cloud:8080/", "www.verdalune.cloud"},
        {"https://[::1]:443/", "[::1]"},
        {"verdalune.cloud/path", "verdalune.cloud"},
    };
    for (const auto& [address, host] : cases)
        EXPECT_EQ(host_of_address(address), host) << address;
}

TEST(AppMenu, AcceleratorsInTheToolkitForm) {
    // Modifiers become names in angle brackets and a single letter is lower-cased, but a key name
    // such as F11 keeps its case. An empty accelerator stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"CmdOrCtrl+N", "<Primary>n"},
        {"CmdOrCtrl+Shift+O", "<Primary><Shift>o"},
        {"CmdOrCtrl+1", "<Primary>1"},
        {"F11", "F11"},
        {"", ""},
    };
    for (const auto& [framework, toolkit] : cases)
        EXPECT_EQ(toolkit_accelerator(framework), toolkit) << framework;
}

}  // namespace
}  // namespace vd
