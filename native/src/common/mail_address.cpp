#include "common/mail_address.hpp"

#include <vector>

#include "common/text.hpp"

namespace vd {
namespace {

constexpr std::string_view kScheme = "mailto:";

// The length of the field separator at `pos`: "?" or "&", as written or escaped once (a client
// that decodes the address before splitting it sees those too), or 0 for none.
size_t separator_length(std::string_view text, size_t pos) {
    if (text[pos] == '?' || text[pos] == '&')
        return 1;
    if (text[pos] != '%' || pos + 2 >= text.size())
        return 0;
    const std::string_view escape = text.substr(pos, 3);
    return equals_ignoring_ascii_case(escape, "%3f") || equals_ignoring_ascii_case(escape, "%26")
               ? 3
               : 0;
}

bool opens_fields(std::string_view separator) {
    return separator == "?" || equals_ignoring_ascii_case(separator, "%3f");
}

// A field's name as a client reads it, however many times its escapes were escaped, with blanks
// ('+' among them) around it dropped.
std::string field_name(std::string_view field) {
    std::string text(field);
    for (std::string decoded = percent_decode_bytes(text); decoded != text;
         decoded = percent_decode_bytes(text))
        text = decoded;
    std::string name = text.substr(0, text.find('='));
    for (char& c : name) {
        if (c == '+')
            c = ' ';
    }
    const std::string_view trimmed = trim_whitespace(name);
    std::string lowered;
    for (char c : trimmed)
        lowered.push_back(lower_ascii(c));
    return lowered;
}

struct Field {
    std::string_view separator;  // empty for the addressee part before the first separator
    std::string_view text;
};

}  // namespace

std::string without_mail_attachments(std::string_view uri) {
    if (uri.size() < kScheme.size() ||
        !equals_ignoring_ascii_case(uri.substr(0, kScheme.size()), kScheme))
        return std::string(uri);
    const std::string_view rest = uri.substr(kScheme.size());
    std::vector<Field> fields{{{}, {}}};
    size_t start = 0;
    for (size_t pos = 0; pos < rest.size();) {
        const size_t length = separator_length(rest, pos);
        if (length == 0) {
            ++pos;
            continue;
        }
        fields.back().text = rest.substr(start, pos - start);
        fields.push_back({rest.substr(pos, length), {}});
        pos += length;
        start = pos;
    }
    fields.back().text = rest.substr(start);

    std::string out(uri.substr(0, kScheme.size()));
    // The "?" of a dropped first field goes to the next field kept, which would otherwise start
    // with "&".
    std::string_view opener;
    for (const Field& field : fields) {
        const std::string name = field_name(field.text);
        if (!field.separator.empty() && (name == "attach" || name == "attachment")) {
            if (opens_fields(field.separator) && opener.empty())
                opener = field.separator;
            continue;
        }
        if (!field.separator.empty() && !opener.empty() && !opens_fields(field.separator))
            out += opener;
        else
            out += field.separator;
        if (!field.separator.empty())
            opener = {};
        out += field.text;
    }
    return out;
}

}  // namespace vd
