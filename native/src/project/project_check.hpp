#pragma once

#include <optional>
#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

struct ProjectInfo {
    std::string root;  // canonical project folder, lossy UTF-8
    std::string display_name;
    bool has_docs = false;
};

Json to_json(const ProjectInfo& info);

// The docs root relative to a project folder.
inline constexpr const char* kDocsRootRel = ".project/docs";

// The nearest of `folder` and its ancestors that holds an entry named ".git" (folder or file,
// links followed); none when there is none.
std::optional<std::string> has_git_dir(const std::string& folder);

// The last component of a canonical path when it is valid UTF-8, otherwise "project".
std::string project_display_name(const std::string& canonical_path);

// null (none) when `path` is not a folder inside a git working tree; never fails.
std::optional<ProjectInfo> validate_project(const std::string& path);

// Creates <project>/.project/docs and its first page; never replaces an existing index.md.
Result<ProjectInfo> init_docs(const std::string& project_root);

// The first page of a new docs root, for `display_name`.
std::string first_page_text(const std::string& display_name);

struct DocsRoot {
    std::string project;  // canonical project folder
    std::string docs;     // canonical docs root
};

// Canonical project folder and docs root: "invalid project_root: {}", "missing .project/docs: {}".
Result<DocsRoot> resolve_docs_root(const std::string& project_root);

// Only the project step of resolve_docs_root; the docs root is joined, not canonicalised, for
// the listing commands that treat a missing docs root as empty.
Result<std::string> resolve_project_root(const std::string& project_root);

struct ParentDir {
    std::string parent;  // canonical, inside `docs`
    std::string docs;
};

// The folder a page is created in, confined to the docs root.
Result<ParentDir> resolve_parent_dir(const std::string& project_root,
                                     const std::string& parent_rel);

}  // namespace vd
