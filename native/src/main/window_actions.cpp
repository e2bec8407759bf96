/*
 * Answers has_window from window_labels alone, by exact comparison, with a fresh list each time.
 */
#include "main/window_actions.hpp"

#include <algorithm>

namespace vd {

bool WindowActions::has_window(std::string_view label) {
    const std::vector<std::string> labels = window_labels();
    return std::find(labels.begin(), labels.end(), label) != labels.end();
}

}  // namespace vd
