#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// An unsaved page text a window handed over when a signal ended the program: the page's path in
// its docs root, the text as edited, and the text on disk its editing started from.
struct KeptDraft {
    std::string path;
    std::string text;
    std::string base;

    bool operator==(const KeptDraft&) const = default;
};

// The kept drafts by project root, in the order the window held them.
using KeptDrafts = std::map<std::string, std::vector<KeptDraft>, std::less<>>;

// A JSON array of {"path", "text", "base"}, all strings. An element that does not read makes the
// whole list fail, with the cause.
Result<std::vector<KeptDraft>> read_kept_draft_list(const Json& value);
Json kept_draft_list_json(const std::vector<KeptDraft>& drafts);

// The file: a JSON object, project root -> list. A root whose list does not read is left out; a
// text that is not a JSON object gives none.
KeptDrafts parse_kept_drafts(std::string_view text);
std::string kept_drafts_text(const KeptDrafts& kept);

// Puts `drafts` in the file for `root`, in place of what it held for it; the other projects'
// stay. An empty list removes the root.
Status keep_drafts(const std::string& file, const std::string& root,
                   const std::vector<KeptDraft>& drafts);
// The drafts kept for `root`, taken out of the file (which goes when nothing is left in it).
// A missing file keeps nothing.
Result<std::vector<KeptDraft>> take_kept_drafts(const std::string& file, const std::string& root);

}  // namespace vd
