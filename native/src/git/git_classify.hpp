#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "git/git_error.hpp"

namespace vd {

// Turns a failed run's standard error into a GitError by the first matching rule of one ordered
// table (git_classify.cpp). `args` are git's arguments without "-C <root>"; a run counts as a
// push when one of them is exactly "push". The message is the trimmed standard error.
GitError classify_git_stderr(const std::vector<std::string>& args, std::string_view stderr_text);

// Lower case for phrase matching: ASCII letters, plus the only non-ASCII characters whose lower
// case holds ASCII letters (KELVIN SIGN -> "k", CAPITAL I WITH DOT ABOVE -> "i" U+0307), so the
// result matches what full Unicode lower-casing would give for the classifier's phrases.
std::string lower_for_matching(std::string_view text);

}  // namespace vd
