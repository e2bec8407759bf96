/*
 * Keeps unsaved page texts for several project roots in one JSON file and hands them out again.
 * Keeping and taking both load the whole file into a map, change the entry of one root and store
 * the map, so the lists of other roots that were read survive. The JSON functions in between
 * convert without touching the disk.
 */
#include "platform/kept_drafts.hpp"

#include <unistd.h>

#include <cerrno>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "platform/config_file.hpp"

namespace vd {
namespace {

// A missing file holds nothing; one that cannot be read is a failure, so nothing in it is lost
// by writing over it.
Result<KeptDrafts> load(const std::string& file) {
    auto text = read_regular_file(file);
    if (!text) {
        if (text.error().code == ENOENT)
            return KeptDrafts{};
        return fail("read " + file + ": " + text.error().text());
    }
    return parse_kept_drafts(*text);
}

// An empty map removes the file instead of writing an empty object. ENOENT counts as success, so
// storing nothing twice works.
Status store(const std::string& file, const KeptDrafts& kept) {
    if (kept.empty()) {
        if (::unlink(file.c_str()) != 0 && errno != ENOENT)
            return fail("remove " + file + ": " + last_os_error_text());
        return ok_status();
    }
    if (auto written = write_config_file(file, kept_drafts_text(kept)); !written)
        return fail("write " + file + ": " + written.error().text);
    return ok_status();
}

}  // namespace

Result<std::vector<KeptDraft>> read_kept_draft_list(const Json& value) {
    if (!value.is_array())
        return fail("the drafts are not a list");
    std::vector<KeptDraft> drafts;
    for (const Json& item : value) {
        // Points at the string inside `value`, or gives null for a non-object, an absent key or
        // another type; the texts are copied only in the push_back below.
        const auto text_of = [&item](const char* key) -> const Json* {
            const auto it = item.is_object() ? item.find(key) : item.end();
            return item.is_object() && it != item.end() && it->is_string() ? &*it : nullptr;
        };
        const Json* path = text_of("path");
        const Json* text = text_of("text");
        const Json* base = text_of("base");
        // An empty string passes, since just absent or non-string members are refused: a page
        // edited down to nothing is still a draft.
        if (path == nullptr || text == nullptr || base == nullptr)
            return fail("a draft is not {path, text, base}");
        drafts.push_back(
            {path->get<std::string>(), text->get<std::string>(), base->get<std::string>()});
    }
    return drafts;
}

Json kept_draft_list_json(const std::vector<KeptDraft>& drafts) {
    Json list = Json::array();
    for (const KeptDraft& draft : drafts)
        list.push_back(Json{{"path", draft.path}, {"text", draft.text}, {"base", draft.base}});
    return list;
}

KeptDrafts parse_kept_drafts(std::string_view text) {
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // leaves by the same return.
    const Json document = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    KeptDrafts kept;
    if (!document.is_object())
        return kept;
    for (const auto& [root, value] : document.items()) {
        if (auto drafts = read_kept_draft_list(value); drafts && !drafts->empty())
            kept[root] = std::move(*drafts);
    }
    return kept;
}

std::string kept_drafts_text(const KeptDrafts& kept) {
    Json document = Json::object();
    for (const auto& [root, drafts] : kept)
        document[root] = kept_draft_list_json(drafts);
    return to_json_text(document);
}

Status keep_drafts(const std::string& file, const std::string& root,
                   const std::vector<KeptDraft>& drafts) {
    auto kept = load(file);
    if (!kept)
        return std::move(kept).error();
    // Erasing a root that is not there changes nothing, and store still runs afterwards.
    if (drafts.empty())
        kept->erase(root);
    else
        (*kept)[root] = drafts;
    return store(file, *kept);
}

Result<std::vector<KeptDraft>> take_kept_drafts(const std::string& file, const std::string& root) {
    auto kept = load(file);
    if (!kept)
        return std::move(kept).error();
    const auto found = kept->find(root);
    if (found == kept->end())
        return std::vector<KeptDraft>{};
    std::vector<KeptDraft> drafts = std::move(found->second);
    kept->erase(found);
    // The drafts are returned after the file has been stored without them; when that fails the
    // caller gets the error and no drafts.
    if (auto stored = store(file, *kept); !stored)
        return std::move(stored).error();
    return drafts;
}

}  // namespace vd
