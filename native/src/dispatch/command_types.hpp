#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "common/event_sink.hpp"
#include "common/json.hpp"
#include "common/result.hpp"

namespace vd {

// The window whose page made a call, as the bridge knows it.
struct CallerWindow {
    std::string label;
    std::string url;
};

// Answers one call exactly once, from any thread. Later answers are ignored.
class Completion {
  public:
    using Callback = std::function<void(const Result<Json>&)>;
    explicit Completion(Callback callback) : callback_(std::move(callback)) {}

    void resolve(const Json& value) { answer(Result<Json>(value)); }
    void reject(std::string error_text) { answer(Result<Json>(Error{std::move(error_text)})); }
    void answer(const Result<Json>& outcome) {
        if (answered_.exchange(true))
            return;
        callback_(outcome);
    }
    bool answered() const { return answered_.load(); }

  private:
    Callback callback_;
    std::atomic<bool> answered_{false};
};

// A call as the bridge delivers it. The arguments are a JSON value or a raw byte body.
struct CallRecord {
    std::string name;
    std::variant<Json, std::vector<std::uint8_t>> args = Json::object();
    CallerWindow caller;
    std::shared_ptr<Completion> completion;
};

enum class ArgKind { Text, OptionalText, Flag, OptionalCount, Index, TextList, RecentEntry };

// A value read by an argument reader; which alternative is set follows the kind.
using ArgValue = std::variant<std::monostate,            // absent optional
                              std::string,               // text, optional text
                              bool,                      // flag
                              std::uint32_t,             // optional count
                              std::uint64_t,             // index
                              std::vector<std::string>,  // text list
                              Json>;                     // recent entry, already validated

// The values of one call, in the order of the command's argument table.
class CommandArgs {
  public:
    explicit CommandArgs(std::vector<ArgValue> values) : values_(std::move(values)) {}
    const std::string& text(size_t i) const { return std::get<std::string>(values_.at(i)); }
    std::optional<std::string> optional_text(size_t i) const {
        if (auto* s = std::get_if<std::string>(&values_.at(i)))
            return *s;
        return std::nullopt;
    }
    bool flag(size_t i) const { return std::get<bool>(values_.at(i)); }
    std::optional<std::uint32_t> optional_count(size_t i) const {
        if (auto* n = std::get_if<std::uint32_t>(&values_.at(i)))
            return *n;
        return std::nullopt;
    }
    std::uint64_t index(size_t i) const { return std::get<std::uint64_t>(values_.at(i)); }
    const std::vector<std::string>& text_list(size_t i) const {
        return std::get<std::vector<std::string>>(values_.at(i));
    }
    const Json& json(size_t i) const { return std::get<Json>(values_.at(i)); }

  private:
    std::vector<ArgValue> values_;
};

// What a command gets besides its arguments: the application's event sink and the calling window.
struct CommandContext {
    EventSink& events;
    const CallerWindow& caller;
};

// Validates a structured argument (the recent entry kind); answers the cause text on failure.
using StructReader = std::function<std::optional<std::string>(const Json& value)>;

struct ArgSpec {
    std::string key;
    ArgKind kind;
    StructReader struct_reader = {};  // RecentEntry only
};

using SyncHandler = std::function<Result<Json>(const CommandArgs&, CommandContext&)>;
// A task command starts its work and answers later through the completion handle.
using TaskHandler =
    std::function<void(const CommandArgs&, CommandContext&, std::shared_ptr<Completion>)>;

// Where a command's work runs. The main thread only dispatches, answers and raises events; work
// that runs a child process, touches the network or grows with the project goes elsewhere.
enum class RunsOn {
    MainThread,  // quick work, or work on the windows
    PageQueue,   // the project's page queue: pages, assets and moves, one at a time
    GitQueue,    // the project's git queue: one git command at a time
    Worker,      // a thread of its own (the command-line tool, the network)
};

// What a failed command's error text holds, as the bridge contract tells the pages.
enum class FailsWith {
    Text,      // a sentence
    GitError,  // the JSON text of a GitError: the page's wrapper decodes it into a typed value
};

struct CommandSpec {
    std::string name;
    std::vector<ArgSpec> args;
    std::variant<SyncHandler, TaskHandler> handler;
    RunsOn runs = RunsOn::MainThread;
    FailsWith fails = FailsWith::Text;
};

// "main thread", "page queue", "git queue", "worker".
std::string_view runs_on_name(RunsOn runs);

// The program's command table. Each subsystem adds its rows; names are unique.
class CommandTable {
  public:
    void add(CommandSpec spec);
    // Exact, case-sensitive match of the name as sent.
    const CommandSpec* find(std::string_view name) const;
    const std::vector<CommandSpec>& rows() const { return rows_; }

  private:
    std::vector<CommandSpec> rows_;
};

}  // namespace vd
