#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/file_io.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// The bare name of a page stem: the text after an order prefix and its "-" (two digits, or the
// three that positions from 100 on get), or the whole stem ("3-b" keeps its one-digit prefix,
// "2024-review" its year).
std::string_view strip_order_prefix(std::string_view stem);

// One page of a folder, as renumbering sees it.
struct FolderPage {
    std::string name;  // file name, "<stem>.md"
    std::string stem;
    bool has_child_folder = false;  // a folder named like the stem stands beside it
};

// The folder's pages (regular files, links followed, ending in ".md") in page order: index
// first, then by number, then by bytes.
OsResult<std::vector<FolderPage>> list_dir_children(const std::string& folder);

// Moves the page `src_rel` into the folder `dest_parent_rel` at `dest_position` among its
// pages (index.md counted first, as the page tree counts it) and renumbers both folders. Either
// every rename is done, or those done are undone and the error says what could not be restored.
// Answers the page's final docs-relative path.
Result<Json> move_doc(const std::string& project_root, const std::string& src_rel,
                      const std::string& dest_parent_rel, std::uint64_t dest_position);

}  // namespace vd
