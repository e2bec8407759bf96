#include "common/bridge_message.hpp"

#include "common/json_depth.hpp"
#include "common/utf8.hpp"

namespace vd {
namespace {

Error refused(JsonTextFault fault) {
    if (fault == JsonTextFault::TooDeep)
        return fail("The bridge message nests deeper than " + std::to_string(kMaxMessageDepth) +
                    " levels.");
    return fail("The bridge message is malformed.");
}

}  // namespace

Result<BridgeMessage> read_bridge_message(std::string_view text) {
    // The envelope is read member by member: its arguments are built once, in place, its kind
    // and name go straight into the message, and nothing of the envelope itself is built.
    JsonTextReader reader(text, kMaxMessageDepth);
    BridgeMessage message;
    Json args, payload, ignored;
    bool kind_is_text = false, name_is_text = false, has_args = false, has_payload = false;
    std::string key;
    if (!reader.begin_object())
        return refused(reader.fault());
    while (reader.next_key(key)) {
        bool read = false;
        if (key == "kind" || key == "name") {
            // A repeated member counts with its last value, as everywhere in JSON objects here.
            const bool is_text = reader.next_is_string();
            (key == "kind" ? kind_is_text : name_is_text) = is_text;
            read = is_text ? reader.read_string_value(key == "kind" ? message.kind : message.name)
                           : reader.read_value(ignored, 1);
        } else if (key == "args") {
            has_args = true;
            read = reader.read_value(args, 1);
        } else if (key == "payload") {
            has_payload = true;
            read = reader.read_value(payload, 1);
        } else {
            read = reader.read_value(ignored, 1);  // all the same it must be JSON, within the limit
        }
        if (!read)
            return refused(reader.fault());
    }
    if (!reader.finish())
        return refused(reader.fault());
    if (!kind_is_text || !name_is_text)
        return refused(JsonTextFault::Malformed);
    if (message.kind == "emit")
        message.args = has_payload ? std::move(payload) : Json(nullptr);
    else
        message.args = has_args ? std::move(args) : Json::object();
    return message;
}

namespace {

// JSON text of a string. Plain printable ASCII (nearly every error text) is written directly;
// anything else goes through the library, which escapes and mends invalid UTF-8.
void append_json_string(std::string& out, std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7F || c == '"' || c == '\\') {
            out += to_json_text(Json(text));
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

std::string bridge_value_text(const Json& value) {
    std::string text = R"({"ok":true,"value":)";
    text += to_json_text(value);
    text += '}';
    return text;
}

std::string bridge_error_text(std::string_view error_text) {
    std::string text = R"({"ok":false,"error":)";
    append_json_string(text, error_text);
    text += '}';
    return text;
}

BridgeAnswer bridge_answer(Result<Json> outcome) {
    if (!outcome)
        return {bridge_error_text(outcome.error().text)};
    if (outcome->is_string()) {
        auto& text = outcome->get_ref<std::string&>();
        if (text.size() >= kStringValueAnswerBytes && is_valid_utf8(text))
            return {std::move(text), true};
    }
    return {bridge_value_text(*outcome)};
}

}  // namespace vd
