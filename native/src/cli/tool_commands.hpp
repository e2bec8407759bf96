#pragma once

#include <string>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// The commands that run the installed command-line tool. Each runs it afresh; the program keeps
// no account state of its own.

Json cli_version();            // the version text or null; never fails
Json cli_whoami();             // CliAccountStatus; never fails
Result<Json> cli_login();      // null once the tool has started
Result<Json> cli_logout();     // CliAccountStatus after the logout
Result<Json> cli_repo_list();  // array of CloudRepo
Result<Json> cli_repo_clone(const std::string& repo_id, const std::string& parent_dir);

}  // namespace vd
