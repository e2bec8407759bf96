#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/event_sink.hpp"

namespace vd {

// The application's events: raised from any thread, delivered on the main thread in the order
// raised, first to every page (through `deliver_to_pages`), then to the native listeners of that
// name. An event raised on the main thread is delivered before emit() returns, so a command that
// raises an event and then answers reaches the page in that order.
class EventHub : public EventSink {
  public:
    using PageDelivery = std::function<void(const std::string& name, const Json& payload)>;
    using Listener = std::function<void(const Json& payload)>;

    explicit EventHub(PageDelivery deliver_to_pages) : deliver_(std::move(deliver_to_pages)) {}

    void emit(std::string_view event, const Json& payload) override;
    // Main thread only.
    void add_native_listener(std::string name, Listener listener);

  private:
    struct Pending {
        std::string name;
        Json payload;
    };
    void drain();

    PageDelivery deliver_;
    std::multimap<std::string, Listener, std::less<>> listeners_;
    std::mutex mutex_;
    std::deque<Pending> queue_;
    bool drain_scheduled_ = false;
    bool draining_ = false;
};

}  // namespace vd
