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

// Records of five NUL-separated fields, the records NUL-separated too (git log -z): no text an
// author or a subject can hold shifts a field. An incomplete last record is skipped.
std::vector<CommitInfo> parse_log_records(std::string_view output);

// The arguments of the history run: the whole repository, or one page or folder of the docs.
std::vector<std::string> log_arguments(const std::optional<std::string>& page_path,
                                       std::optional<std::uint32_t> limit);

// Newest first; fails with run_git's text.
Result<std::vector<CommitInfo>> git_log_entries(const std::string& project_root,
                                                const std::optional<std::string>& page_path,
                                                std::optional<std::uint32_t> limit);

}  // namespace vd
