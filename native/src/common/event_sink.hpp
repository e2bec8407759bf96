#pragma once

#include <string_view>

#include "common/json.hpp"

namespace vd {

// Where native code raises application events: every window's page and every native listener
// registered for the name. Implementations must accept calls from any thread and deliver them in
// the order raised.
class EventSink {
  public:
    virtual ~EventSink() = default;
    // `payload` is null for events without one.
    virtual void emit(std::string_view event, const Json& payload) = 0;
};

}  // namespace vd
