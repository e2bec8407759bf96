#include "git/git_history.hpp"

#include <algorithm>

#include "common/text.hpp"
#include "git/git_runner.hpp"
#include "project/project_check.hpp"

namespace vd {

Json serialize_commit_info(const CommitInfo& commit) {
    Json out = Json::object();
    out["sha"] = commit.sha;
    out["short_sha"] = commit.short_sha;
    out["author"] = commit.author;
    out["date"] = commit.date;
    out["message"] = commit.message;
    return out;
}

std::vector<CommitInfo> parse_log_lines(std::string_view output) {
    std::vector<CommitInfo> commits;
    size_t start = 0;
    while (start < output.size()) {
        size_t end = output.find('\n', start);
        if (end == std::string_view::npos)
            end = output.size();
        std::string_view line = output.substr(start, end - start);
        start = end + 1;
        if (ends_with(line, "\r"))
            line.remove_suffix(1);
        std::string fields[5];
        size_t count = 0;
        while (count < 4) {
            const size_t tab = line.find('\t');
            if (tab == std::string_view::npos)
                break;
            fields[count++] = std::string(line.substr(0, tab));
            line.remove_prefix(tab + 1);
        }
        if (count < 4)
            continue;
        fields[4] = std::string(line);
        commits.push_back({std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                           std::move(fields[3]), std::move(fields[4])});
    }
    return commits;
}

std::vector<std::string> log_arguments(const std::optional<std::string>& page_path,
                                       std::optional<std::uint32_t> limit) {
    const std::uint32_t count = limit ? std::min(*limit, kMaxLogLimit) : kDefaultLogLimit;
    std::vector<std::string> args = {"log", "--pretty=format:%H%x09%h%x09%an%x09%aI%x09%s",
                                     "-n" + std::to_string(count)};
    if (page_path) {
        args.push_back("--");
        args.push_back(std::string(kDocsRootRel) + "/" + *page_path);
    }
    return args;
}

Result<std::vector<CommitInfo>> git_log_entries(const std::string& project_root,
                                                const std::optional<std::string>& page_path,
                                                std::optional<std::uint32_t> limit) {
    auto output = run_git(project_root, log_arguments(page_path, limit), kPollPaths);
    if (!output)
        return std::move(output).error();
    return parse_log_lines(*output);
}

}  // namespace vd
