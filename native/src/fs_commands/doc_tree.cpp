/*
 * Turns the docs folder into a flat list of pages and folders in page order. PageWalker goes
 * through the folders and collects each page with its title and icon. list_doc_entries then adds
 * an entry for every folder that has no page of the same id, works out depth and parent from the
 * slashes of the id, and sorts. list_docs finds the docs folder of a project and converts the
 * entries to JSON. What cannot be opened is left out of the list or shown without its content, and
 * does not end the walk.
 */
#include "fs_commands/doc_tree.hpp"
#include "fs_commands/dir_handle.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string_view>
#include <unordered_set>

#include "common/paths.hpp"
#include "common/unique_fd.hpp"
#include "common/utf8.hpp"
#include "fs_commands/doc_order.hpp"
#include "fs_commands/doc_titles.hpp"
#include "project/project_check.hpp"

namespace vd {

// Every key is written for each entry; a missing icon or parent becomes null.
Json to_json(const DocEntry& entry) {
    Json out = Json::object();
    out["id"] = entry.id;
    out["rel_path"] = entry.rel_path;
    out["title"] = entry.title;
    out["icon"] = entry.icon ? Json(*entry.icon) : Json(nullptr);
    out["depth"] = entry.depth;
    out["parent_id"] = entry.parent_id ? Json(*entry.parent_id) : Json(nullptr);
    out["is_dir"] = entry.is_dir;
    return out;
}

namespace {

bool has_md_extension(std::string_view name) {
    const size_t dot = name.rfind('.');
    // A name whose only "." is its first character (".md") has no extension.
    return dot != std::string_view::npos && dot != 0 && name.substr(dot + 1) == "md";
}

// UTF-8 check with a fast path over ASCII runs, which is what pages mostly are.
bool valid_utf8_text(std::string_view bytes) {
    size_t i = 0;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    // 32 bytes per step: four words OR-ed together, which the compiler turns into vector code.
    while (i + 32 <= bytes.size()) {
        std::uint64_t words[4];
        std::memcpy(words, bytes.data() + i, 32);
        // Leaves without advancing, so the byte loop below goes through these 32 bytes again and
        // stops at the first one that is not ASCII.
        if ((words[0] | words[1] | words[2] | words[3]) & kHighBits)
            break;
        i += 32;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    // Everything before i is ASCII, so i lies on a character boundary and the full check can start
    // there.
    return i == bytes.size() || is_valid_utf8(bytes.substr(i));
}

struct FoundPage {
    std::string rel_path;
    std::string id;
    std::string title;
    std::optional<std::string> icon;
};

// Walks the docs root through directory descriptors, reading each page into one reused buffer.
class PageWalker {
  public:
    std::vector<FoundPage> pages;

    // Takes ownership of dir_fd and closes it on every path. rel is the folder's path below the
    // docs root, empty for the root itself; one string serves the whole recursion, and each entry
    // appends its name and cuts it off again.
    void walk(int dir_fd, std::string& rel) {
        DIR* dir = ::fdopendir(dir_fd);
        // fdopendir takes over the descriptor only when it succeeds, so after a failure it must be
        // closed here.
        if (!dir) {
            ::close(dir_fd);
            return;
        }
        DirHandle owner(dir);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            unsigned char type = entry->d_type;
            // Some file systems do not report the type in the listing, so it is looked up, without
            // following links.
            if (type == DT_UNKNOWN) {
                struct stat st {};
                if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                // Whatever is neither folder nor regular file is treated as a link, which no
                // branch below accepts.
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
            }
            const size_t rel_size = rel.size();
            if (!rel.empty())
                rel.push_back('/');
            rel.append(name);
            if (type == DT_DIR) {
                const int child = ::openat(::dirfd(dir), entry->d_name,
                                           O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
                // A folder that cannot be opened is skipped with all its pages; the walk goes on
                // with the next entry.
                if (child >= 0)
                    walk(child, rel);
            } else if (type == DT_REG && has_md_extension(name)) {
                add_page(::dirfd(dir), entry->d_name, rel);
            }
            rel.resize(rel_size);
        }
    }

  private:
    // Grows to the largest page and is reused. The view that read returns points into it and holds
    // only until the next read, so add_page copies what it needs first.
    std::vector<char> buffer_;

    // The page's bytes, or none when it cannot be read as a regular file.
    std::optional<std::string_view> read(int dir_fd, const char* name) {
        // O_NONBLOCK and O_NOFOLLOW: a FIFO or link swapped in after the listing never blocks
        // the walk or leads out of it.
        UniqueFd fd(::openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!fd)
            return std::nullopt;
        struct stat st {};
        if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        size_t filled = 0;
        // The extra byte lets one read show the end of the file: for 100 bytes at least 101 are
        // asked for, 100 arrive, and the short answer ends the loop.
        size_t want = static_cast<size_t>(st.st_size) + 1;
        for (;;) {
            if (buffer_.size() < filled + want)
                buffer_.resize(filled + want);
            const ssize_t n = ::read(fd.get(), buffer_.data() + filled, buffer_.size() - filled);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return std::nullopt;
            }
            if (n == 0)
                break;
            const bool short_read = static_cast<size_t>(n) < buffer_.size() - filled;
            filled += static_cast<size_t>(n);
            // A regular file answers short only at its end: no extra read to see end of file.
            if (short_read)
                break;
            // The buffer was filled to the brim, so the file may have grown since fstat; make room
            // for more and read on.
            want = 4096;
        }
        return std::string_view(buffer_.data(), filled);
    }

    void add_page(int dir_fd, const char* name, const std::string& rel) {
        FoundPage page;
        // The listed path is made valid UTF-8, while the file is opened by its raw name, so a page
        // with odd bytes in its name can still be read.
        page.rel_path = lossy_utf8(rel);
        page.id = std::string(strip_md_suffix(page.rel_path));
        const size_t slash = page.id.rfind('/');
        const std::string_view last = slash == std::string::npos
                                          ? std::string_view(page.id)
                                          : std::string_view(page.id).substr(slash + 1);
        // Stays empty when the page cannot be read or is not UTF-8. The page is still listed, with
        // the title from its name and no icon.
        std::string_view content;
        if (auto bytes = read(dir_fd, name); bytes && valid_utf8_text(*bytes))
            content = *bytes;
        page.title = doc_title(last, content);
        page.icon = front_matter_field(content, "icon");
        pages.push_back(std::move(page));
    }
};

std::optional<std::string> parent_of(std::string_view id) {
    const size_t slash = id.rfind('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    return std::string(id.substr(0, slash));
}

}  // namespace

std::vector<DocEntry> list_doc_entries(const std::string& docs_root) {
    PageWalker walker;
    // The docs root itself may be a link, unlike the folders below it, which are opened with
    // O_NOFOLLOW.
    const int root = ::open(docs_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (root < 0)
        return {};
    std::string rel;
    walker.walk(root, rel);

    // Holds views into the walker's pages, so neither that vector nor the ids in it may change
    // while the set is in use.
    std::unordered_set<std::string_view> page_ids;
    page_ids.reserve(walker.pages.size());
    for (const FoundPage& page : walker.pages)
        page_ids.insert(page.id);

    std::vector<DocEntry> entries;
    entries.reserve(walker.pages.size() + walker.pages.size() / 8);
    std::unordered_set<std::string> folders_made;
    for (FoundPage& page : walker.pages) {
        const std::string_view id = page.id;
        unsigned depth = 0;
        // Each slash ends one ancestor: "a/b/c" tries "a" at depth 0 and "a/b" at depth 1, which
        // leaves depth 2 for the page.
        for (size_t slash = id.find('/'); slash != std::string_view::npos;
             slash = id.find('/', slash + 1), ++depth) {
            const std::string_view prefix = id.substr(0, slash);
            // An ancestor that has a page is represented by it, and one already made for an
            // earlier page must not appear twice.
            if (page_ids.count(prefix) || folders_made.count(std::string(prefix)))
                continue;
            folders_made.emplace(prefix);
            const size_t start = prefix.rfind('/');
            const std::string_view segment =
                start == std::string_view::npos ? prefix : prefix.substr(start + 1);
            entries.push_back(DocEntry{std::string(prefix), std::string(prefix) + "/",
                                       doc_title(segment, std::nullopt), std::nullopt, depth,
                                       parent_of(prefix), true});
        }
        // The id is copied while the other strings are moved, because page_ids still looks at it
        // for the pages that follow.
        entries.push_back(DocEntry{page.id, std::move(page.rel_path), std::move(page.title),
                                   std::move(page.icon), depth, parent_of(page.id), false});
    }

    // Sort keys point into the entries' ids, which stay put while the indices are sorted.
    std::vector<DocOrderKey> keys;
    keys.reserve(entries.size());
    for (const DocEntry& entry : entries)
        keys.emplace_back(entry.id);
    std::vector<size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Two files can share an id, as "a.md" and "a.md.md" do; a stable sort keeps them in the order
    // they were found.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    std::vector<DocEntry> sorted;
    sorted.reserve(entries.size());
    // Entries are moved only now that the sort is over, since moving an id would leave its key
    // pointing at stale text.
    for (size_t i : order)
        sorted.push_back(std::move(entries[i]));
    return sorted;
}

Result<Json> list_docs(const std::string& project_root) {
    auto project = resolve_project_root(project_root);
    if (!project)
        return std::move(project).error();
    const std::string docs = join_path(*project, kDocsRootRel);
    Json out = Json::array();
    // A project without a docs folder answers an empty list, not an error.
    if (!is_directory(docs))
        return out;
    for (const DocEntry& entry : list_doc_entries(docs))
        out.push_back(to_json(entry));
    return out;
}

}  // namespace vd
