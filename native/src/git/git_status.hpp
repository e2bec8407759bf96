#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// A changed file under the docs root.
struct GitStatusEntry {
    std::string rel_path;  // relative to the docs root; a rename's new path
    std::string code;      // git's two status characters
};

struct SyncStatus {
    std::string branch = "HEAD";
    std::optional<std::string> upstream;
    std::uint32_t ahead = 0;   // commits touching the docs, on the branch only
    std::uint32_t behind = 0;  // commits touching the docs, on the upstream only
    bool fetched = false;
    std::optional<std::string> fetch_error;
};

struct MergeState {
    bool in_progress = false;
    std::vector<std::string> conflicting_files;  // pages, relative to the docs root
};

Json to_json(const GitStatusEntry& entry);
Json to_json(const SyncStatus& status);
Json to_json(const MergeState& state);

// The changed files under the docs root, in git's order; fails with run_git's text.
Result<std::vector<GitStatusEntry>> git_status(const std::string& project_root);

// The files that deleting the docs entry `rel_path` (a page with the folder of its sub-pages, or
// a folder) would take where git's history cannot bring them back: untracked, ignored, or changed
// since the last commit, in git's order. Fails with run_git's text (no repository, no git).
Result<std::vector<GitStatusEntry>> git_uncommitted_files(const std::string& project_root,
                                                          const std::string& rel_path);

// Never fails: git's failures become "HEAD", no upstream, zero counts or `fetch_error`.
SyncStatus git_sync_status(const std::string& project_root, bool fetch);

// Never fails: not in progress when git cannot tell.
MergeState git_merge_state(const std::string& project_root);

}  // namespace vd
