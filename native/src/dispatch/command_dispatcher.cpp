#include "dispatch/command_dispatcher.hpp"

#include <exception>

#include "dispatch/command_args.hpp"

namespace vd {

void CommandTable::add(CommandSpec spec) {
    rows_.push_back(std::move(spec));
}

const CommandSpec* CommandTable::find(std::string_view name) const {
    for (const CommandSpec& row : rows_) {
        if (row.name.size() == name.size() && row.name == name)
            return &row;
    }
    return nullptr;
}

std::string_view runs_on_name(RunsOn runs) {
    switch (runs) {
        case RunsOn::MainThread:
            return "main thread";
        case RunsOn::PageQueue:
            return "page queue";
        case RunsOn::GitQueue:
            return "git queue";
        case RunsOn::Worker:
            return "worker";
    }
    return "main thread";
}

std::string command_not_found_text(std::string_view name) {
    return "Command " + std::string(name) + " not found";
}

std::string command_lane(const CommandSpec& row, const CommandArgs& args) {
    if (row.runs != RunsOn::PageQueue && row.runs != RunsOn::GitQueue)
        return {};
    for (size_t i = 0; i < row.args.size(); ++i) {
        if (row.args[i].key == "projectRoot" && row.args[i].kind == ArgKind::Text)
            return std::string(runs_on_name(row.runs)) + ":" + args.text(i);
    }
    return {};
}

namespace {

// Nothing may escape into the event loop or a worker thread: an unexpected exception becomes the
// call's error text.
template <class Run>
void answer_guarded(Completion& completion, Run&& run) {
    try {
        run();
    } catch (const std::exception& error) {
        completion.reject(std::string("internal error: ") + error.what());
    }
}

}  // namespace

bool answers_before_return(const CommandSpec& row, const CommandQueues* queues) {
    return std::holds_alternative<SyncHandler>(row.handler) &&
           (row.runs == RunsOn::MainThread || queues == nullptr);
}

bool command_dispatcher(const CommandTable& table, CallRecord call, EventSink& events,
                        CommandQueues* queues) {
    const CommandSpec* row = table.find(call.name);
    if (row == nullptr)
        return false;
    dispatch_command(*row, std::move(call), events, queues);
    return true;
}

void dispatch_command(const CommandSpec& row, CallRecord call, EventSink& events,
                      CommandQueues* queues) {
    std::vector<ArgValue> values;
    values.reserve(row.args.size());
    for (const ArgSpec& spec : row.args) {
        auto value = read_command_arg(call.args, row.name, spec);
        if (!value) {
            call.completion->reject(value.error().text);
            return;
        }
        values.push_back(std::move(value).value());
    }
    CommandArgs args(std::move(values));

    const auto* sync = std::get_if<SyncHandler>(&row.handler);
    if (!answers_before_return(row, queues) && sync != nullptr) {
        const std::string lane = command_lane(row, args);
        // The job owns copies of all it reads: the call record is gone by the time it runs.
        auto job = [handler = *sync, args = std::move(args), caller = std::move(call.caller),
                    completion = std::move(call.completion), &events]() {
            CommandContext context{events, caller};
            answer_guarded(*completion, [&] { completion->answer(handler(args, context)); });
        };
        if (lane.empty())
            queues->post_independent(std::move(job));
        else
            queues->post(lane, std::move(job));
        return;
    }

    // On this thread, now: a main-thread command answers before this returns, with no queue and
    // no turn of the main loop in between; a task starts here and answers when it ends.
    CommandContext context{events, call.caller};
    answer_guarded(*call.completion, [&] {
        if (sync != nullptr) {
            call.completion->answer((*sync)(args, context));
        } else {
            std::get<TaskHandler>(row.handler)(args, context, call.completion);
        }
    });
}

}  // namespace vd
