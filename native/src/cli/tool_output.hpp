#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// Readers of what the command-line tool prints. The input is already valid UTF-8.

// The first white-space-separated piece made of three or more "."-separated runs of ASCII
// digits ("1.4.0", "2.0.0.1"); none when no piece qualifies.
std::optional<std::string> parse_cli_version(std::string_view output);

// The trimmed value after `label` (case-sensitive) on the first line that, with its leading
// white space removed, begins with it and has a non-empty value.
std::optional<std::string> parse_whoami_field(std::string_view text, std::string_view label);

// The CliAccountStatus of a whoami run that could be started.
Json account_status_from_whoami(std::string_view out, std::string_view err, bool exited_ok);

// `repo list --json` output: notices before the first "[", then exactly one array of CloudRepo
// records. The error is the whole "no JSON in CLI output" or "failed to parse repo list: ..." text.
Result<Json> parse_repo_list(std::string_view out);

}  // namespace vd
