#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "common/event_sink.hpp"
#include "common/result.hpp"
#include "platform/tree_watcher.hpp"

namespace vd {

// The live watcher of each watched project, keyed by the project root text exactly as the page
// sent it. One entry per text however many windows asked for it: the first unwatch stops it for
// all of them.
class WatcherRegistry {
  public:
    // Starts watching <project_root>/.project/docs, raising "docs:changed" on `events` for every
    // change. A root that is watched already is left running.
    Status watch(const std::string& project_root, EventSink& events);
    // Stops the root's watcher and returns once its thread has ended; an unknown root is no error.
    Status unwatch(const std::string& project_root);
    size_t size();

  private:
    // Held for the whole of a command. If a command failed with it held (an exception), the map
    // may be half-changed, so every later command refuses to use it.
    class Lock {
      public:
        explicit Lock(WatcherRegistry& registry);
        ~Lock();
        bool usable() const { return usable_; }

      private:
        WatcherRegistry& registry_;
        std::unique_lock<std::mutex> lock_;
        int exceptions_at_entry_;
        bool usable_;
    };

    std::mutex mutex_;
    bool poisoned_ = false;
    std::map<std::string, std::unique_ptr<TreeWatcher>> watchers_;
};

// The process-wide registry, made by the start-up step; a second call keeps the first one. It is
// never destroyed, so watcher threads may outlive every other object of the program.
void create_watcher_registry();
// None until create_watcher_registry() ran.
WatcherRegistry* watcher_registry();

// The commands' bodies; `registry` is none before start-up made it.
Status watch_project(WatcherRegistry* registry, const std::string& project_root, EventSink& events);
Status unwatch_project(WatcherRegistry* registry, const std::string& project_root);

// The watcher handler of one project: every change raises "docs:changed" with the root text the
// project was watched under; failures of the running watcher are dropped.
void on_docs_change(const std::string& project_root, EventSink& events,
                    const TreeWatchEvent& event);

}  // namespace vd
