/*
 * Turns the text printed by the command-line tool into values the pages can use. Version and
 * whoami output is free text, searched piece by piece or line by line, and what cannot be found
 * becomes none, null or an empty array. The repository list is JSON and is read strictly: a fault
 * anywhere fails the whole list with a text describing it. The functions keep no state and work
 * only on the text they are given.
 */
#include "cli/tool_output.hpp"

#include <vector>

#include "common/text.hpp"
#include "dispatch/command_args.hpp"

namespace vd {
namespace {

// Trimming shortens the text exactly when it begins with white space, so the sizes tell without a
// second table of Unicode spaces.
bool starts_with_white_space(std::string_view text) {
    return !text.empty() && trim_start_whitespace(text).size() != text.size();
}

// Pieces of `text` between runs of Unicode white space.
std::vector<std::string_view> split_white_space(std::string_view text) {
    std::vector<std::string_view> pieces;
    text = trim_start_whitespace(text);
    while (!text.empty()) {
        size_t end = 0;
        // Moves end forward one whole character at a time, so the piece stops right before the
        // next white space or at the end of the text.
        while (end < text.size() && !starts_with_white_space(text.substr(end))) {
            ++end;
            // Step over continuation bytes: white space starts only at a character boundary.
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
        }
        pieces.push_back(text.substr(0, end));
        text = trim_start_whitespace(text.substr(end));
    }
    return pieces;
}

// Accepts "1.4.0", three parts. "1.4" has too few, "v1.4.0" fails on its letter, and "1..0" or
// "1.4.0." fail on an empty part.
bool is_version_piece(std::string_view piece) {
    size_t parts = 0;
    size_t start = 0;
    while (true) {
        const size_t dot = piece.find('.', start);
        // The last part has no dot after it and runs to the end of the piece.
        const std::string_view part = piece.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (part.empty())
            return false;
        for (char c : part) {
            if (c < '0' || c > '9')
                return false;
        }
        ++parts;
        if (dot == std::string_view::npos)
            break;
        start = dot + 1;
    }
    return parts >= 3;
}

// Only the text is lowered, so lower_needle has to be in lower case already or it can never match.
// Bytes outside A to Z stay as they are.
bool contains_ascii_case_insensitive(std::string_view text, std::string_view lower_needle) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered.find(lower_needle) != std::string::npos;
}

std::string parse_error_description(const std::exception& error) {
    // nlohmann prefixes its messages with "[json.exception.parse_error.101] "; the rest is the
    // useful part for a user reading the error.
    std::string_view text = error.what();
    if (starts_with(text, "[json.exception.")) {
        const size_t close = text.find("] ");
        if (close != std::string_view::npos)
            text.remove_prefix(close + 2);
    }
    return std::string(text);
}

// Reads one CloudRepo; the error is the reader's description of the fault.
Result<Json> read_cloud_repo(const Json& value) {
    if (!value.is_object())
        return fail("invalid type: " + describe_found_value(value) + ", expected struct CloudRepo");
    Json record = Json::object();
    // Only these four members are copied, so others the tool prints do not reach the page. The
    // first one missing or not a string ends the reading.
    for (const char* key : {"tolvash_repo_id", "project_id", "name", "folder"}) {
        auto field = value.find(key);
        if (field == value.end())
            return fail(std::string("missing field `") + key + "`");
        if (!field->is_string())
            return fail("invalid type: " + describe_found_value(*field) + ", expected a string");
        record[key] = *field;
    }
    return record;
}

}  // namespace

std::optional<std::string> parse_cli_version(std::string_view output) {
    for (std::string_view piece : split_white_space(output)) {
        if (is_version_piece(piece))
            return std::string(piece);
    }
    return std::nullopt;
}

std::optional<std::string> parse_whoami_field(std::string_view text, std::string_view label) {
    std::optional<std::string> found;
    for_each_line(text, [&](std::string_view line) {
        line = trim_start_whitespace(line);
        if (!starts_with(line, label))
            return false;
        const std::string_view value = trim_whitespace(line.substr(label.size()));
        // A label with nothing after it leaves found unset, so a later line with the same label
        // can still supply the value.
        if (!value.empty())
            found = std::string(value);
        return found.has_value();
    });
    return found;
}

Json account_status_from_whoami(std::string_view out, std::string_view err, bool exited_ok) {
    std::string text(out);
    // Keeps the last line of standard output from running into the first line of standard error,
    // which would hide a label at its start.
    text.push_back('\n');
    text.append(err);
    // Either phrase counts even when the tool exits successfully, and a failed exit counts
    // whatever was printed.
    if (contains_ascii_case_insensitive(text, "not logged in") ||
        contains_ascii_case_insensitive(text, "not signed in") || !exited_ok) {
        return Json{{"status", "logged_out"}};
    }
    Json handle = nullptr;
    if (auto value = parse_whoami_field(text, "Handle:")) {
        std::string_view name = *value;
        // Every leading @ goes, so "@ana" and "ana" both give "ana".
        while (!name.empty() && name.front() == '@')
            name.remove_prefix(1);
        handle = std::string(name);
    }
    Json email = nullptr;
    if (auto value = parse_whoami_field(text, "Email:"))
        email = *value;
    Json orgs = Json::array();
    if (auto value = parse_whoami_field(text, "Orgs:")) {
        std::string_view rest = *value;
        // Splits at commas and drops blank parts: "acme, , beta" gives "acme" and "beta". Without
        // a comma, substr takes all that is left and the loop ends after that part.
        while (true) {
            const size_t comma = rest.find(',');
            std::string_view part = trim_whitespace(rest.substr(0, comma));
            if (!part.empty())
                orgs.push_back(std::string(part));
            if (comma == std::string_view::npos)
                break;
            rest.remove_prefix(comma + 1);
        }
    }
    return Json{{"status", "logged_in"}, {"handle", handle}, {"email", email}, {"orgs", orgs}};
}

Result<Json> parse_repo_list(std::string_view out) {
    const size_t open = out.find('[');
    if (open == std::string_view::npos)
        return fail("no JSON in CLI output");
    Json parsed;
    try {
        // Parses from the bracket to the very end, so text other than white space after the array
        // is a parse error.
        parsed = Json::parse(out.substr(open));
    } catch (const Json::parse_error& error) {
        return fail("failed to parse repo list: " + parse_error_description(error));
    }
    Json repos = Json::array();
    // The parsed text begins with "[", so this walks an array; an empty one gives an empty list.
    for (const Json& item : parsed) {
        auto repo = read_cloud_repo(item);
        if (!repo)
            return fail("failed to parse repo list: " + repo.error().text);
        repos.push_back(std::move(repo).value());
    }
    return repos;
}

}  // namespace vd
