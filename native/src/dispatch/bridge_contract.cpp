/*
 * Walks the command table row by row and writes each command's name, arguments, place of execution
 * and error form as JSON. It then adds the event names and passes the two JSON values from the
 * caller through unchanged. No state is kept, so the result follows from the parameters and the
 * event list alone.
 */
#include "dispatch/bridge_contract.hpp"

#include "common/event_names.hpp"

namespace vd {

std::string_view arg_kind_name(ArgKind kind) {
    switch (kind) {
        case ArgKind::Text:
            return "text";
        case ArgKind::OptionalText:
            return "optional text";
        case ArgKind::Flag:
            return "flag";
        case ArgKind::OptionalCount:
            return "optional count";
        case ArgKind::Index:
            return "index";
        case ArgKind::TextList:
            return "text list";
        case ArgKind::RecentEntry:
            return "recent entry";
    }
    // Reached only by a kind that no case names, so that every path returns a value.
    return "text";
}

Json bridge_contract_json(const CommandTable& table, const Json& records,
                          const Json& git_error_kinds) {
    Json commands = Json::array();
    for (const CommandSpec& row : table.rows()) {
        Json args = Json::array();
        for (const ArgSpec& arg : row.args) {
            // Must name the same kinds as is_optional in command_args.cpp, which decides what a
            // call may really leave out.
            const bool optional =
                arg.kind == ArgKind::OptionalText || arg.kind == ArgKind::OptionalCount;
            args.push_back(
                Json{{"key", arg.key}, {"kind", arg_kind_name(arg.kind)}, {"optional", optional}});
        }
        // A task row reports "task" whatever its runs field holds, because the dispatcher starts a
        // task on the calling thread without reading that field.
        const bool task = std::holds_alternative<TaskHandler>(row.handler);
        commands.push_back(
            Json{{"name", row.name},
                 {"args", std::move(args)},
                 {"runs", task ? std::string_view("task") : runs_on_name(row.runs)},
                 {"fails", row.fails == FailsWith::GitError ? "git error" : "text"}});
    }
    Json events = Json::array();
    for (const char* name : event_name::kAll)
        events.push_back(name);
    return Json{{"commands", std::move(commands)},
                {"events", std::move(events)},
                {"records", records},
                {"gitErrorKinds", git_error_kinds}};
}

}  // namespace vd
