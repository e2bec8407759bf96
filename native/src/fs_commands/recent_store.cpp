#include "fs_commands/recent_store.hpp"

#include <filesystem>
#include <system_error>

#include "common/file_io.hpp"
#include "common/paths.hpp"
#include "common/temp_files.hpp"
#include "common/user_folder.hpp"

namespace vd {

std::optional<std::string> recent_file_path() {
    auto folder = user_folder();
    if (!folder)
        return std::nullopt;
    const std::string store = join_path(*folder, "docs-app");
    std::error_code ignored;
    std::filesystem::create_directories(store, ignored);
    return join_path(store, "recent.json");
}

LoadedRecents load_recents() {
    LoadedRecents loaded;
    const auto path = recent_file_path();
    if (!path)
        return loaded;
    auto content = read_regular_file(*path);
    if (!content)
        return loaded;
    if (auto entries = parse_recents_file(*content)) {
        loaded.entries = std::move(*entries);
    } else {
        loaded.unreadable_content = std::move(content).value();
    }
    return loaded;
}

Status save_recents(const std::vector<RecentEntry>& entries, const LoadedRecents& loaded) {
    const auto path = recent_file_path();
    if (!path)
        return fail("no home dir");
    // Temporary files of writes that were killed halfway would pile up beside the list.
    if (auto folder = parent_path(*path))
        (void)remove_stale_temporary_files(*folder, false);
    // A damaged file may still hold the user's pins, mendable by hand; it is not overwritten
    // before a copy of it is safe.
    if (loaded.unreadable_content) {
        if (auto kept = replace_file_atomically(*path + ".bak", *loaded.unreadable_content); !kept)
            return fail(kept.error().text());
    }
    if (auto written = replace_file_atomically(*path, recents_file_text(entries)); !written)
        return fail(written.error().text());
    return ok_status();
}

}  // namespace vd
