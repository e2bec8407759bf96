#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// One row of the page tree: a page, or a folder that holds pages but has no page of its own.
struct DocEntry {
    std::string id;        // page path without its ".md" endings; a folder's path
    std::string rel_path;  // page path; a folder's path followed by "/"
    std::string title;
    std::optional<std::string> icon;  // front-matter icon; never for a folder
    unsigned depth = 0;               // "/" count of `id`
    std::optional<std::string> parent_id;
    bool is_dir = false;
};

Json to_json(const DocEntry& entry);

// Every page below `docs_root` (links neither followed nor listed), with the folder entries it
// needs, in page order. Unreadable folders and files are skipped, not reported.
std::vector<DocEntry> list_doc_entries(const std::string& docs_root);

// The list_docs command: the whole tree as a JSON array; a missing docs root lists nothing.
Result<Json> list_docs(const std::string& project_root);

}  // namespace vd
