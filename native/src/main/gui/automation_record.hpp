#pragma once

#include <optional>
#include <string>

#include "common/json.hpp"

namespace vd {

// A driven run only: the folder dialog's next answer, and what was handed to the opener, the file
// manager and the notification service instead of the desktop, and the pages' bridge calls, so a
// test can read what the program did.
struct AutomationRecord {
    std::optional<std::optional<std::string>> preset_folder;
    Json opened = Json::array();
    Json notifications = Json::array();
    Json revealed = Json::array();
    Json bridge_calls = Json::array();
    // The unsaved drafts each window's page reported last, by label.
    Json unsaved_drafts = Json::object();
};

}  // namespace vd
