#include "git/git_status.hpp"

#include "common/temp_files.hpp"
#include "common/text.hpp"
#include "git/git_repo.hpp"
#include "git/git_runner.hpp"
#include "git/git_status_parse.hpp"
#include "git/git_text.hpp"
#include "project/project_check.hpp"

namespace vd {

Json to_json(const GitStatusEntry& entry) {
    Json out = Json::object();
    out["rel_path"] = entry.rel_path;
    out["code"] = entry.code;
    return out;
}

Json to_json(const SyncStatus& status) {
    Json out = Json::object();
    out["branch"] = status.branch;
    out["upstream"] = status.upstream ? Json(*status.upstream) : Json(nullptr);
    out["ahead"] = status.ahead;
    out["behind"] = status.behind;
    out["fetched"] = status.fetched;
    out["fetch_error"] = status.fetch_error ? Json(*status.fetch_error) : Json(nullptr);
    return out;
}

Json to_json(const MergeState& state) {
    Json out = Json::object();
    out["in_progress"] = state.in_progress;
    out["conflicting_files"] = state.conflicting_files;
    return out;
}

namespace {

// The entries of the status run `args` (its paths literal, project-relative) that lie under the
// docs root, docs-relative.
Result<std::vector<GitStatusEntry>> docs_status(const std::string& project_root,
                                                std::vector<std::string> args) {
    auto output = run_git(project_root, std::move(args), accepts(0), kPollPaths);
    if (!output)
        return std::move(output).error();
    std::vector<PorcelainEntry> changed = parse_porcelain_z(output->out);
    std::vector<GitStatusEntry> entries;
    if (changed.empty())
        return entries;  // nothing to match: spare the prefix run
    // git names the files from the top of the working tree, which may lie above the project.
    auto prefix = project_prefix(project_root);
    if (!prefix)
        return std::move(prefix).error();
    for (PorcelainEntry& entry : changed) {
        if (entry.path.empty())
            continue;
        if (auto rel = docs_relative(entry.path, *prefix))
            entries.push_back({std::move(*rel), std::move(entry.code)});
    }
    return entries;
}

std::uint32_t count_commits(const std::string& project_root, const std::string& range) {
    auto output = run_git(project_root, {"rev-list", "--count", range, "--", kDocsRootRel},
                          accepts(0), kPollPaths);
    if (!output)
        return 0;
    return parse_count(output->out).value_or(0);
}

}  // namespace

Result<std::vector<GitStatusEntry>> git_status(const std::string& project_root) {
    return docs_status(project_root,
                       {"status", "--porcelain=v1", "-z", "-uall", "--", kDocsRootRel});
}

Result<std::vector<GitStatusEntry>> git_uncommitted_files(const std::string& project_root,
                                                          const std::string& rel_path) {
    const std::string entry(trim_char(rel_path, '/'));
    const std::string docs(kDocsRootRel);
    std::vector<std::string> args = {
        "status", "--porcelain=v1", "-z", "-uall", "--ignored=matching", "--", docs + "/" + entry};
    // A page takes the folder of its sub-pages with it: its name without the ".md" endings, as
    // the delete names it.
    std::string_view stem = entry;
    while (ends_with(stem, ".md"))
        stem.remove_suffix(3);
    if (stem.size() != entry.size() && !stem.empty() && stem.back() != '/')
        args.push_back(docs + "/" + std::string(stem) + "/");
    auto entries = docs_status(project_root, std::move(args));
    if (!entries)
        return entries;
    // A save in progress writes a temporary file beside its page; the page is what counts.
    std::erase_if(*entries, [](const GitStatusEntry& file) {
        const size_t slash = file.rel_path.rfind('/');
        return is_our_temporary_name(slash == std::string::npos
                                         ? std::string_view(file.rel_path)
                                         : std::string_view(file.rel_path).substr(slash + 1));
    });
    return entries;
}

SyncStatus git_sync_status(const std::string& project_root, bool fetch) {
    SyncStatus status;
    if (auto branch =
            run_git(project_root, {"rev-parse", "--abbrev-ref", "HEAD"}, accepts(0), kPoll))
        status.branch = std::string(trim_whitespace(branch->out));
    if (fetch) {
        auto fetched = run_git(project_root, {"fetch", "--quiet"}, accepts(0), kPollNetwork);
        status.fetched = fetched.ok();
        if (!fetched)
            status.fetch_error = fetched.error().text;
    }
    // Without an upstream git exits 128 like any other failure; either way there is none to
    // count against.
    auto upstream =
        run_git(project_root, {"rev-parse", "--abbrev-ref", "--symbolic-full-name", "@{upstream}"},
                accepts(0), kPoll);
    if (!upstream)
        return status;
    const std::string name(trim_whitespace(upstream->out));
    if (name.empty())
        return status;
    status.upstream = name;
    status.ahead = count_commits(project_root, name + "..HEAD");
    status.behind = count_commits(project_root, "HEAD.." + name);
    return status;
}

MergeState git_merge_state(const std::string& project_root) {
    // This reader never fails: where git cannot tell, no merge is shown.
    auto merging = merge_in_progress(project_root);
    if (!merging || !*merging)
        return {};
    return {true, conflicting_files(project_root).pages};
}

}  // namespace vd
