#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

struct CommitInfo {
    std::string sha;
    std::string short_sha;
    std::string author;
    std::string date;     // author date, strict ISO 8601
    std::string message;  // subject line

    bool operator==(const CommitInfo&) const = default;
};

inline constexpr std::uint32_t kDefaultLogLimit = 20;
inline constexpr std::uint32_t kMaxLogLimit = 500;

Json serialize_commit_info(const CommitInfo& commit);

// Lines of five tab-separated fields (the last keeps further tabs); shorter lines are skipped.
std::vector<CommitInfo> parse_log_lines(std::string_view output);

// The arguments of the history run: the whole repository, or one page or folder of the docs.
std::vector<std::string> log_arguments(const std::optional<std::string>& page_path,
                                       std::optional<std::uint32_t> limit);

// Newest first; fails with run_git's text.
Result<std::vector<CommitInfo>> git_log_entries(const std::string& project_root,
                                                const std::optional<std::string>& page_path,
                                                std::optional<std::uint32_t> limit);

}  // namespace vd
