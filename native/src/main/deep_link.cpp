/*
 * Turns a link from the command line into window actions. An argument list is checked, and its
 * link is normalised, remembered and answered as a one-element JSON array. Such a payload is later
 * parsed and normalised again, and each link is planned into an action by its query. Planning
 * touches no window and is finished before the first action is carried out, so a payload refused
 * halfway through leaves the windows as they were.
 */
#include "main/deep_link.hpp"

#include <algorithm>

#include "common/event_names.hpp"
#include "common/json.hpp"
#include "common/text.hpp"
#include "common/utf8.hpp"
#include "main/url_normalize.hpp"

namespace vd {
namespace {

// The decision for one normalised link.
std::optional<DeepLinkAction> plan_link(std::string_view link) {
    const size_t separator = link.find("://");
    if (separator == std::string_view::npos)
        return std::nullopt;
    const std::string_view after = link.substr(separator + 3);
    // The query runs to the end of the text: a fragment stays part of the last value.
    const size_t question = after.find('?');
    // Without a '?' the query is empty; the loop then sees one empty piece, matches no key and
    // ends, which leads to the picker.
    std::string_view query =
        question == std::string_view::npos ? std::string_view() : after.substr(question + 1);

    std::optional<std::string> folder, repository;
    while (true) {
        const size_t amp = query.find('&');
        // With no '&' left, amp is npos and substr takes the whole rest, so the last piece is read
        // before the loop ends. A key given twice keeps its last value.
        const std::string_view piece = query.substr(0, amp);
        if (piece.starts_with("path="))
            folder = decode_query_value(piece.substr(5));
        else if (piece.starts_with("repo="))
            repository = decode_query_value(piece.substr(5));
        if (amp == std::string_view::npos)
            break;
        query.remove_prefix(amp + 1);
    }
    // "path" wins when both keys are given, in either order. "path=" with nothing after it still
    // counts as given and asks for a project with an empty text.
    if (folder)
        return DeepLinkAction{DeepLinkAction::Kind::OpenProject, std::move(*folder)};
    if (repository)
        return DeepLinkAction{DeepLinkAction::Kind::OpenRepo, std::move(*repository)};
    return DeepLinkAction{DeepLinkAction::Kind::OpenPicker, {}};
}

}  // namespace

const std::vector<std::string>& deep_link_schemes() {
    static const std::vector<std::string> schemes = {"verdalune"};
    return schemes;
}

std::optional<std::string> deep_link_from_arguments(const std::vector<std::string>& arguments,
                                                    const std::vector<std::string>& schemes) {
    if (arguments.size() != 2)
        return std::nullopt;
    auto link = normalize_url(arguments[1]);
    if (!link)
        return std::nullopt;
    const std::string_view scheme = url_scheme(*link);
    if (std::find(schemes.begin(), schemes.end(), scheme) == schemes.end())
        return std::nullopt;
    return link;
}

std::optional<std::string> DeepLinkFacility::accept_arguments(
    const std::vector<std::string>& arguments) {
    auto link = deep_link_from_arguments(arguments);
    if (!link)
        return std::nullopt;
    // Reached for an accepted link only, so a refused argument list leaves the earlier link
    // current.
    current_ = *link;
    return deep_link_payload(*link);
}

std::string deep_link_payload(const std::string& link) {
    return to_json_text(Json::array({link}));
}

std::string decode_query_value(std::string_view raw) {
    std::string bytes;
    bytes.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < raw.size() && hex_digit_value(raw[i + 1]) >= 0 &&
                   hex_digit_value(raw[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is '/'. The bounds test before it leaves a
            // cut-off "%2" at the end of the text as it stands.
            bytes +=
                static_cast<char>(hex_digit_value(raw[i + 1]) * 16 + hex_digit_value(raw[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Decoded as a whole, since one character may come from several escapes: "%C3%A9" is two bytes
    // but one letter.
    return lossy_utf8(bytes);
}

std::vector<DeepLinkAction> plan_deep_link_urls(std::string_view payload) {
    // With exceptions off, broken JSON gives a discarded value, which is no array and so takes the
    // exit below.
    const Json links = Json::parse(payload, nullptr, /*allow_exceptions=*/false);
    if (!links.is_array())
        return {};
    // Every link is checked before the first one is planned, so one bad entry empties the whole
    // answer instead of cutting it short.
    std::vector<std::string> normalized;
    for (const Json& link : links) {
        if (!link.is_string())
            return {};
        auto url = normalize_url(link.get<std::string>());
        if (!url)
            return {};
        normalized.push_back(std::move(*url));
    }
    std::vector<DeepLinkAction> actions;
    for (const std::string& link : normalized) {
        if (auto action = plan_link(link))
            actions.push_back(std::move(*action));
    }
    return actions;
}

void on_deep_link_urls(WindowActions& app, std::string_view payload) {
    for (const DeepLinkAction& action : plan_deep_link_urls(payload)) {
        switch (action.kind) {
            case DeepLinkAction::Kind::OpenProject:
                (void)app.open_project_window_for_path(action.text);
                break;
            case DeepLinkAction::Kind::OpenPicker:
                (void)app.open_picker();
                break;
            case DeepLinkAction::Kind::OpenRepo:
                (void)app.open_picker();
                if (app.has_window("picker"))
                    app.emit_app_event(event_name::kDeepLinkOpenRepo, Json(action.text));
                break;
        }
    }
}

}  // namespace vd
