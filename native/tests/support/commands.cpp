/*
 * Runs a command through the dispatcher and blocks until its answer arrives, on whichever thread
 * that happens. The completion fills a shared slot that the caller waits on, and events go to the
 * given sink or to a shared one that nobody reads. RecordingSink guards its list with a mutex, so
 * events may come from other threads.
 */
#include "support/commands.hpp"

#include <chrono>
#include <condition_variable>
#include <optional>
#include <stdexcept>

#include "dispatch/command_dispatcher.hpp"
#include "dispatch/command_table.hpp"

namespace vd::test {

void RecordingSink::emit(std::string_view event, const Json& payload) {
    std::lock_guard lock(mutex_);
    events_.emplace_back(std::string(event), payload);
}

std::vector<std::pair<std::string, Json>> RecordingSink::events() const {
    std::lock_guard lock(mutex_);
    // The copy is made under the lock, so a caller can walk it while others still emit.
    return events_;
}

size_t RecordingSink::count(std::string_view event) const {
    std::lock_guard lock(mutex_);
    size_t n = 0;
    for (const auto& [name, payload] : events_)
        n += name == event;
    return n;
}

void RecordingSink::clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

const CommandTable& core_commands() {
    static const CommandTable table = build_core_command_table();
    return table;
}

Result<Json> call(const std::string& name, Json args, EventSink* sink, const CommandTable* table) {
    // Static, so a command that raises events after call has returned still has a living sink.
    static RecordingSink discard;
    struct Answer {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<Result<Json>> outcome;
    };
    // Shared with the completion, because a late answer may arrive after the timeout below has
    // thrown and this frame is gone.
    auto answer = std::make_shared<Answer>();
    CallRecord record;
    record.name = name;
    record.args = std::move(args);
    record.caller = CallerWindow{"picker", "app://localhost/index.html"};
    record.completion = std::make_shared<Completion>([answer](const Result<Json>& outcome) {
        std::lock_guard lock(answer->mutex);
        answer->outcome = outcome;
        answer->ready.notify_all();
    });
    // False means no answer will come, so this returns before the wait.
    if (!command_dispatcher(table ? *table : core_commands(), std::move(record),
                            sink ? *sink : discard)) {
        return fail("Command " + name + " not found");
    }
    // Locked only after dispatch, since a completion that runs on this thread takes the same
    // mutex. The predicate catches an answer that came before the wait.
    std::unique_lock lock(answer->mutex);
    if (!answer->ready.wait_for(lock, std::chrono::minutes(2),
                                [&] { return answer->outcome.has_value(); })) {
        throw std::runtime_error("command " + name + " did not answer within 2 minutes");
    }
    return *answer->outcome;
}

Json json(std::string_view text) {
    return Json::parse(text);
}

}  // namespace vd::test
