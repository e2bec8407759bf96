/*
 * Looks up a call's command in a table, reads its arguments into values and runs the row's
 * handler. A sync handler's result is answered here, while a task handler receives the completion
 * handle and answers through it. Failures in reading arguments and standard exceptions from
 * handlers become rejections of the call.
 */
#include "main/command_dispatcher.hpp"

#include <exception>

#include "main/command_args.hpp"

namespace vd {

void CommandTable::add(CommandSpec spec) {
    // Names are not compared here: with two rows of the same name, the lookup returns the one
    // added first.
    rows_.push_back(std::move(spec));
}

const CommandSpec* CommandTable::find(std::string_view name) const {
    for (const CommandSpec& row : rows_) {
        if (row.name.size() == name.size() && row.name == name)
            return &row;
    }
    return nullptr;
}

std::string command_not_found_text(std::string_view name) {
    return "Command " + std::string(name) + " not found";
}

bool command_dispatcher(const CommandTable& table, CallRecord call, EventSink& events) {
    const CommandSpec* row = table.find(call.name);
    if (row == nullptr)
        return false;

    std::vector<ArgValue> values;
    values.reserve(row->args.size());
    for (const ArgSpec& spec : row->args) {
        auto value = read_command_arg(call.args, row->name, spec);
        if (!value) {
            // The handler has not run yet at this point. The result is still true, because the
            // call has been answered.
            call.completion->reject(value.error().text);
            return true;
        }
        values.push_back(std::move(value).value());
    }
    const CommandArgs args(std::move(values));
    CommandContext context{events, call.caller};
    // Nothing may escape into the event loop that called us: an unexpected exception becomes the
    // call's error text.
    try {
        if (const auto* sync = std::get_if<SyncHandler>(&row->handler)) {
            call.completion->answer((*sync)(args, context));
        } else {
            // Only an exception thrown before this returns reaches the catch below.
            std::get<TaskHandler>(row->handler)(args, context, call.completion);
        }
    } catch (const std::exception& error) {
        call.completion->reject(std::string("internal error: ") + error.what());
    }
    return true;
}

}  // namespace vd
