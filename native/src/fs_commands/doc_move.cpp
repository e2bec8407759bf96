#include "fs_commands/doc_move.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <optional>
#include <set>

#include "common/paths.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "fs_commands/confined_dirs.hpp"
#include "fs_commands/dir_handle.hpp"
#include "fs_commands/doc_order.hpp"
#include "fs_commands/rename_journal.hpp"
#include "project/project_check.hpp"

namespace vd {

std::string_view strip_order_prefix(std::string_view stem) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (stem.size() > 2 && digit(stem[0]) && digit(stem[1]) && stem[2] == '-')
        return stem.substr(3);
    // From position 100 on, renumbering writes three digits ("100-x"). Such a prefix is an
    // order prefix too, or every later renumbering would add one more ("01-100-x"). Four digits
    // are most often a year ("2024-review") and stay part of the name.
    if (stem.size() > 3 && stem[0] != '0' && digit(stem[0]) && digit(stem[1]) && digit(stem[2]) &&
        stem[3] == '-')
        return stem.substr(4);
    return stem;
}

OsResult<std::vector<FolderPage>> list_dir_children(const std::string& folder) {
    DirHandle dir(::opendir(folder.c_str()));
    if (!dir)
        return OsError{errno};
    std::vector<FolderPage> pages;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        const size_t dot = name.rfind('.');
        if (dot == std::string_view::npos || dot == 0 || name.substr(dot) != ".md")
            continue;
        if (!is_regular_file(join_path(folder, name)))
            continue;
        FolderPage page{std::string(name), std::string(name.substr(0, dot)), false};
        page.has_child_folder = is_directory(join_path(folder, page.stem));
        pages.push_back(std::move(page));
    }
    std::vector<DocOrderKey> keys;
    keys.reserve(pages.size());
    for (const FolderPage& page : pages)
        keys.emplace_back(page.stem);
    std::vector<size_t> order(pages.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<FolderPage> sorted;
    sorted.reserve(pages.size());
    for (size_t i : order)
        sorted.push_back(std::move(pages[i]));
    return sorted;
}

namespace {

// A page on its way to a new position. Paths are as they were before the command; the journal
// says where they are now.
struct Placement {
    std::string page;
    std::optional<std::string> child_folder;
    std::string bare;
    bool moved = false;  // the page being moved, which arrives from elsewhere
};

struct Texts {
    const char* temp_page;
    const char* temp_folder;
};

std::string position_prefix(size_t position) {
    char text[24];
    std::snprintf(text, sizeof text, "%02zu", position);
    return text;
}

class Mover {
  public:
    Mover(std::string docs, std::uint64_t ts) : docs_(std::move(docs)), ts_(std::to_string(ts)) {}

    RenameJournal journal;

    // Gives `order` the names 01-…, 02-… in `folder`: first every page that changes takes a
    // temporary name unique to it, then each takes its final one. Nothing is ever replaced.
    Status place(const std::string& folder, const std::vector<Placement>& order, const char* tag,
                 const Texts& texts) {
        std::vector<std::optional<std::pair<std::string, std::optional<std::string>>>> temps(
            order.size());
        const std::vector<std::string> final_stems = final_names(folder, order);
        for (size_t i = 0; i < order.size(); ++i) {
            const Placement& entry = order[i];
            const std::string& final_stem = final_stems[i];
            const std::string page_now = journal.current(entry.page);
            if (page_now == join_path(folder, final_stem + ".md"))
                continue;  // already where it belongs
            const std::string temp_stem = entry.moved
                                              ? "__mv_" + ts_ + "_" + entry.bare
                                              : std::string("__") + tag + "_" + ts_ + "_" +
                                                    std::to_string(i + 1) + "_" + entry.bare;
            const std::string temp_page = join_path(folder, temp_stem + ".md");
            if (auto done = journal.rename(page_now, temp_page); !done)
                return fail(std::string(entry.moved ? "rename src .md failed: " : texts.temp_page) +
                            done.error().text());
            std::optional<std::string> temp_folder;
            if (entry.child_folder) {
                temp_folder = join_path(folder, temp_stem);
                if (auto done = journal.rename(journal.current(*entry.child_folder), *temp_folder);
                    !done) {
                    return fail(std::string(entry.moved ? "rename src children failed: "
                                                        : texts.temp_folder) +
                                done.error().text());
                }
            }
            temps[i] = std::make_pair(temp_page, temp_folder);
        }
        for (size_t i = 0; i < order.size(); ++i) {
            if (!temps[i])
                continue;
            const std::string& final_stem = final_stems[i];
            if (auto done = journal.rename(temps[i]->first, join_path(folder, final_stem + ".md"));
                !done)
                return fail("final rename failed: " + done.error().text());
            if (temps[i]->second) {
                if (auto done = journal.rename(*temps[i]->second, join_path(folder, final_stem));
                    !done)
                    return fail("final rename dir failed: " + done.error().text());
            }
        }
        return ok_status();
    }

    // The stems `order` takes in `folder`: 01-…, 02-… in order, except that a number is passed
    // over where the name it gives is already taken by something that is not one of these pages'
    // own child folders (a folder without a page, say). Taking that name would hand the folder
    // and its pages to a page they never belonged to, and deleting the page would delete them.
    std::vector<std::string> final_names(const std::string& folder,
                                         const std::vector<Placement>& order) {
        std::set<std::string> own_folders;
        for (const Placement& entry : order) {
            if (entry.child_folder)
                own_folders.insert(journal.current(*entry.child_folder));
        }
        std::vector<std::string> stems;
        size_t position = 1;
        for (const Placement& entry : order) {
            for (;; ++position) {
                const std::string stem = position_prefix(position) + "-" + entry.bare;
                const std::string path = join_path(folder, stem);
                struct stat st {};
                if (own_folders.contains(path) || ::lstat(path.c_str(), &st) != 0) {
                    stems.push_back(stem);
                    break;
                }
            }
            ++position;
        }
        return stems;
    }

    // Puts everything back and says what could not be restored.
    Error roll_back(Error error) {
        const auto failures = journal.undo();
        if (failures.empty())
            return error;
        error.text += "; could not restore:";
        for (const auto& failure : failures) {
            error.text += " " + relative(failure.now) + " (was " + relative(failure.was) + ": " +
                          failure.error.text() + ")";
        }
        return error;
    }

    std::string relative(const std::string& path) const {
        if (path.size() > docs_.size() && path.compare(0, docs_.size(), docs_) == 0 &&
            path[docs_.size()] == '/')
            return lossy_utf8(std::string_view(path).substr(docs_.size() + 1));
        return lossy_utf8(path);
    }

  private:
    std::string docs_;
    std::string ts_;
};

std::uint64_t nanoseconds_now() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return ns < 0 ? 0 : static_cast<std::uint64_t>(ns);
}

// The pages of `folder` that renumbering moves: all but index.md and `skip_name`.
std::vector<Placement> placements_of(const std::string& folder,
                                     const std::vector<FolderPage>& pages,
                                     const std::string& skip_name) {
    std::vector<Placement> out;
    for (const FolderPage& page : pages) {
        if (page.name == "index.md" || page.name == skip_name)
            continue;
        out.push_back(Placement{join_path(folder, page.name),
                                page.has_child_folder
                                    ? std::optional<std::string>(join_path(folder, page.stem))
                                    : std::nullopt,
                                std::string(strip_order_prefix(page.stem)), false});
    }
    return out;
}

bool has_index(const std::vector<FolderPage>& pages) {
    return std::any_of(pages.begin(), pages.end(),
                       [](const FolderPage& page) { return page.name == "index.md"; });
}

}  // namespace

Result<Json> move_doc(const std::string& project_root, const std::string& src_rel,
                      const std::string& dest_parent_rel, std::uint64_t dest_position) {
    auto roots = resolve_docs_root(project_root);
    if (!roots)
        return std::move(roots).error();
    const std::string& docs = roots->docs;

    const std::string_view trimmed_src = trim_char(src_rel, '/');
    if (!ends_with(trimmed_src, ".md"))
        return fail("src must be a .md file, got: " + src_rel);
    const std::string joined_src = join_path(docs, trimmed_src);
    if (!is_regular_file(joined_src))
        return fail("src not found: " + src_rel);
    auto src = canonical_path(joined_src);
    if (!src)
        return fail("src canonicalize failed: " + src.error().text());
    if (!path_is_inside(*src, docs))
        return fail("src escapes docs root");
    const auto src_name = file_name(*src);
    if (!src_name)
        return fail("src file_stem missing");
    if (*src_name == "index.md")
        return fail("cannot move index.md: it is the root page of its folder");
    const std::string src_folder = parent_path(*src).value_or("/");
    const std::string stem = src_name->size() > 3 && ends_with(*src_name, ".md")
                                 ? src_name->substr(0, src_name->size() - 3)
                                 : *src_name;
    const std::string src_child = join_path(src_folder, stem);
    const bool has_child = is_directory(src_child);

    // The destination is checked as a path before anything is created: no "..", and its
    // deepest existing folder, canonical, inside the docs root.
    const std::string_view dest_text = trim_char(trim_whitespace(dest_parent_rel), '/');
    const auto components =
        dest_text == "." ? std::optional<std::vector<std::string>>(std::vector<std::string>{})
                         : relative_components(dest_text);
    if (!components)
        return fail("dest parent escapes docs root");
    auto plan = plan_dirs_inside(docs, *components);
    if (!plan) {
        if (plan.error().escapes)
            return fail("dest parent escapes docs root");
        return fail("mkdir dest parent failed: " + plan.error().os.text());
    }
    // A child folder that is a link leads to its own canonical folder, which counts as well.
    const auto src_child_canonical =
        has_child ? canonical_path(src_child) : OsResult<std::string>(OsError{ENOENT});
    if (path_is_inside(plan->target(), src_child) ||
        (src_child_canonical && path_is_inside(plan->target(), *src_child_canonical)))
        return fail("cannot move a page inside one of its descendants");
    auto dest = make_planned_dirs(*plan);
    if (!dest) {
        if (dest.error().escapes)
            return fail("dest parent escapes docs root");
        return fail("mkdir dest parent failed: " + dest.error().os.text());
    }
    if (!path_is_inside(*dest, docs))
        return fail("dest parent escapes docs root");
    const bool same_folder = *dest == src_folder;

    // Plan both folders before renaming anything.
    auto dest_pages = list_dir_children(*dest);
    if (!dest_pages)
        return fail("read_dir failed: " + dest_pages.error().text());
    std::vector<Placement> dest_order =
        placements_of(*dest, *dest_pages, same_folder ? *src_name : std::string());
    // The page tree counts index.md as the first page of a folder; it keeps its place and name.
    const std::uint64_t skipped = has_index(*dest_pages) ? 1 : 0;
    const std::uint64_t slot = std::min<std::uint64_t>(
        dest_position > skipped ? dest_position - skipped : 0, dest_order.size());
    dest_order.insert(
        dest_order.begin() + static_cast<std::ptrdiff_t>(slot),
        Placement{*src, has_child ? std::optional<std::string>(src_child) : std::nullopt,
                  std::string(strip_order_prefix(stem)), true});
    std::vector<Placement> src_order;
    if (!same_folder) {
        auto src_pages = list_dir_children(src_folder);
        if (!src_pages)
            return fail("read_dir failed: " + src_pages.error().text());
        src_order = placements_of(src_folder, *src_pages, *src_name);
    }

    Mover mover(docs, nanoseconds_now());
    const std::string final_page =
        join_path(*dest, mover.final_names(*dest, dest_order)[slot] + ".md");
    if (auto placed =
            mover.place(*dest, dest_order, "re",
                        {"temp rename sibling failed: ", "temp rename sibling dir failed: "});
        !placed)
        return mover.roll_back(std::move(placed).error());
    // The page has its final name now; only later renames may move it further (a name it took
    // over may have belonged to a sibling renamed earlier).
    const size_t placed_at = mover.journal.size();
    if (!same_folder) {
        // The folder left behind may itself have been renamed when it lies below the destination.
        if (auto placed = mover.place(mover.journal.current(src_folder), src_order, "rn",
                                      {"temp rename failed: ", "temp rename dir failed: "});
            !placed)
            return mover.roll_back(std::move(placed).error());
    }
    // The answer follows the page through every rename, including those of the second folder.
    return Json(mover.relative(mover.journal.current(final_page, placed_at)));
}

}  // namespace vd
