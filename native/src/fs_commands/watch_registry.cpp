#include "fs_commands/watch_registry.hpp"

#include <atomic>
#include <exception>

#include "common/event_names.hpp"
#include "common/paths.hpp"
#include "project/project_check.hpp"

namespace vd {
namespace {

std::atomic<WatcherRegistry*> g_registry{nullptr};

Error poisoned() {
    return fail("poisoned lock: another task failed inside");
}

}  // namespace

WatcherRegistry::Lock::Lock(WatcherRegistry& registry)
    : registry_(registry),
      lock_(registry.mutex_),
      exceptions_at_entry_(std::uncaught_exceptions()),
      usable_(!registry.poisoned_) {}

WatcherRegistry::Lock::~Lock() {
    if (std::uncaught_exceptions() > exceptions_at_entry_)
        registry_.poisoned_ = true;
}

Status WatcherRegistry::watch(const std::string& project_root, EventSink& events) {
    Lock lock(*this);
    if (!lock.usable())
        return poisoned();
    const std::string docs = join_path(project_root, kDocsRootRel);
    if (auto existing = watchers_.find(project_root); existing != watchers_.end()) {
        if (existing->second->watches(docs))
            return ok_status();
        // The docs root was deleted or replaced (a checkout, a reset): that watcher sees nothing
        // any more, so it makes way for a new one.
        watchers_.erase(existing);
    }
    if (!is_directory(docs))
        return fail("no .project/docs/ to watch");
    EventSink* sink = &events;  // lives as long as the program
    auto watcher = TreeWatcher::create([project_root, sink](const TreeWatchEvent& event) {
        on_docs_change(project_root, *sink, event);
    });
    if (!watcher)
        return std::move(watcher).error();
    if (auto started = (*watcher)->watch(docs); !started)
        return started;
    watchers_.emplace(project_root, std::move(watcher).value());
    return ok_status();
}

Status WatcherRegistry::unwatch(const std::string& project_root) {
    Lock lock(*this);
    if (!lock.usable())
        return poisoned();
    // Dropping the watcher joins its thread: once the command answers, no event of it follows.
    watchers_.erase(project_root);
    return ok_status();
}

size_t WatcherRegistry::size() {
    std::lock_guard lock(mutex_);
    return watchers_.size();
}

void create_watcher_registry() {
    auto* fresh = new WatcherRegistry();
    WatcherRegistry* expected = nullptr;
    if (!g_registry.compare_exchange_strong(expected, fresh))
        delete fresh;
}

WatcherRegistry* watcher_registry() {
    return g_registry.load();
}

Status watch_project(WatcherRegistry* registry, const std::string& project_root,
                     EventSink& events) {
    if (registry == nullptr)
        return fail("watcher not initialized");
    return registry->watch(project_root, events);
}

Status unwatch_project(WatcherRegistry* registry, const std::string& project_root) {
    if (registry == nullptr)
        return fail("watcher not initialized");
    return registry->unwatch(project_root);
}

void on_docs_change(const std::string& project_root, EventSink& events,
                    const TreeWatchEvent& event) {
    // Every kind the watcher reports is a change (it never reports reads); a rescan after lost
    // notifications raises too, since the pages must reload to catch what was missed.
    if (!std::holds_alternative<TreeChange>(event))
        return;
    // An event that cannot be raised (memory exhausted) throws to the watcher, which reports the
    // lost notification and goes on watching.
    events.emit(event_name::kDocsChanged, Json{{"projectRoot", project_root}});
}

}  // namespace vd
