#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common/event_sink.hpp"
#include "common/json.hpp"
#include "common/result.hpp"
#include "dispatch/command_types.hpp"

namespace vd::test {

// Keeps every raised event, in order; safe to raise from any thread.
class RecordingSink : public EventSink {
  public:
    void emit(std::string_view event, const Json& payload) override;
    std::vector<std::pair<std::string, Json>> events() const;
    size_t count(std::string_view event) const;
    void clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::pair<std::string, Json>> events_;
};

// The whole program's command table (subsystems 1 to 3), built once.
const CommandTable& core_commands();

// Calls a command through the dispatcher as a page would, and waits for its answer (task
// commands included). A name that is not a command answers the bridge's not-found text.
Result<Json> call(const std::string& name, Json args = Json::object(), EventSink* sink = nullptr,
                  const CommandTable* table = nullptr);

// Parses a JSON text into an ordered Json value (shorthand for the argument objects in tests).
Json json(std::string_view text);

}  // namespace vd::test
