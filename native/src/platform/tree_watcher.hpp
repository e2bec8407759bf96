#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include "common/result.hpp"
#include "common/unique_fd.hpp"

namespace vd {

// What changed below a watched folder. Reads are never reported: the watcher does not subscribe
// to access, open or close-without-write notifications.
enum class TreeChangeKind {
    Create,  // an entry appeared (made here, or found in a new folder before its watch existed)
    Modify,  // content or metadata changed, or an entry was renamed, moved in or moved out
    Remove,  // an entry was deleted
    Rescan,  // the kernel dropped notifications; anything below the folder may have changed
};

struct TreeChange {
    TreeChangeKind kind;
    std::string path;  // empty for Rescan
};

// A notification, or a failure of the running watcher (a new folder that could not be watched).
using TreeWatchEvent = std::variant<TreeChange, Error>;
using TreeWatchHandler = std::function<void(const TreeWatchEvent&)>;

// Watches one folder and everything below it with inotify, which needs one watch per folder:
// folders created or moved in get their own watch as soon as they are seen. The handler runs on
// the watcher's own thread, once per notification, in the order the kernel reported them.
// Destroying the watcher wakes that thread at once and returns only after it has ended.
class TreeWatcher {
  public:
    // The inotify instance and the wake-up descriptor; the thread starts with watch().
    static Result<std::unique_ptr<TreeWatcher>> create(TreeWatchHandler handler);

    // Starts watching `root` (a folder; a link to one is followed, links below it are not).
    // Only one root per watcher.
    Status watch(const std::string& root);

    // False once the watched folder was deleted or moved away, when `root` now names another
    // folder than the one being watched (deleted and made again), or once the watcher's thread
    // has ended for any other reason. Callable from any thread.
    bool watches(const std::string& root) const;

    ~TreeWatcher();
    TreeWatcher(const TreeWatcher&) = delete;
    TreeWatcher& operator=(const TreeWatcher&) = delete;

  private:
    TreeWatcher(UniqueFd inotify, UniqueFd wake, TreeWatchHandler handler);

    // Adds a watch on `top` and on every folder below it. With `report`, every entry found is
    // reported as created: it was made before its folder's watch existed.
    Status add_tree(const std::string& top, bool report);
    void forget_tree(const std::string& top);
    // A folder renamed inside the tree keeps its watches; only their folder texts change.
    void relabel_tree(const std::string& from, const std::string& to);
    // A folder moved out whose IN_MOVED_TO did not follow: it left the tree.
    void settle_pending_move();
    void run();
    // False when the thread should end (the root is gone).
    bool handle_event(int wd, uint32_t mask, uint32_t cookie, const std::string& name);
    void deliver(const TreeWatchEvent& event);

    UniqueFd inotify_;
    UniqueFd wake_;
    TreeWatchHandler handler_;
    std::string root_;
    int root_wd_ = -1;
    std::atomic<bool> lost_{false};
    std::atomic<bool> stopping_{false};
    // Folder of each watch descriptor; only the thread touches it once it runs.
    std::unordered_map<int, std::string> folders_;
    // A folder's IN_MOVED_FROM, until the next notification tells whether it moved within the
    // tree (an IN_MOVED_TO with the same cookie follows at once) or out of it.
    struct PendingMove {
        uint32_t cookie;
        std::string path;
    };
    std::optional<PendingMove> pending_move_;
    std::thread thread_;
};

}  // namespace vd
