/*
 * Runs git log and turns its output into CommitInfo records, which serialize_commit_info writes as
 * JSON. log_arguments asks for the layout that parse_log_records splits again, so the two must
 * change together.
 */
#include "git/git_history.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "git/git_runner.hpp"
#include "project/project_check.hpp"

namespace vd {

namespace {
// Five fields with a NUL between them. The -z option also puts a NUL between commits, so the
// output is one flat run of fields.
constexpr std::string_view kLogFormat = "--pretty=format:%H%x00%h%x00%an%x00%aI%x00%s";
}  // namespace

Json serialize_commit_info(const CommitInfo& commit) {
    Json out = Json::object();
    out["sha"] = commit.sha;
    out["short_sha"] = commit.short_sha;
    out["author"] = commit.author;
    out["date"] = commit.date;
    out["message"] = commit.message;
    return out;
}

std::vector<CommitInfo> parse_log_records(std::string_view output) {
    std::vector<std::string> fields;
    size_t start = 0;
    // The loop stops once start reaches the end, so it yields no field for empty text after a
    // final NUL. Without the one added below, a last commit with an empty subject would have four
    // fields and be lost.
    while (start < output.size()) {
        size_t end = output.find('\0', start);
        if (end == std::string_view::npos)
            end = output.size();
        fields.emplace_back(output.substr(start, end - start));
        start = end + 1;
    }
    // A separator at the very end leaves one empty field too many.
    if (!output.empty() && output.back() == '\0')
        fields.emplace_back();
    std::vector<CommitInfo> commits;
    // Only full groups of five count: of 12 fields, two commits are made and the last two fields
    // are dropped.
    for (size_t i = 0; i + 5 <= fields.size(); i += 5) {
        commits.push_back({std::move(fields[i]), std::move(fields[i + 1]), std::move(fields[i + 2]),
                           std::move(fields[i + 3]), std::move(fields[i + 4])});
    }
    return commits;
}

std::vector<std::string> log_arguments(const std::optional<std::string>& page_path,
                                       std::optional<std::uint32_t> limit) {
    // A limit of 0 stays 0 and gives an empty list; a limit above kMaxLogLimit is cut to it.
    const std::uint32_t count = limit ? std::min(*limit, kMaxLogLimit) : kDefaultLogLimit;
    std::vector<std::string> args = {"log", "-z", std::string(kLogFormat),
                                     "-n" + std::to_string(count)};
    if (page_path) {
        // After "--" git reads the rest as a path, never as a revision or an option.
        args.push_back("--");
        args.push_back(std::string(kDocsRootRel) + "/" + *page_path);
    }
    return args;
}

Result<std::vector<CommitInfo>> git_log_entries(const std::string& project_root,
                                                const std::optional<std::string>& page_path,
                                                std::optional<std::uint32_t> limit) {
    auto output = run_git(project_root, log_arguments(page_path, limit), accepts(0), kPollPaths);
    if (!output)
        return std::move(output).error();
    return parse_log_records(output->out);
}

}  // namespace vd
