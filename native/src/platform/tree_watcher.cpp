#include "platform/tree_watcher.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <system_error>

#include "common/os_error.hpp"
#include "common/paths.hpp"

namespace vd {
namespace {

// Changes only. IN_ACCESS, IN_OPEN and IN_CLOSE_NOWRITE stay out so that reading a page or
// listing the tree reports nothing; IN_CLOSE_WRITE adds nothing that IN_MODIFY did not report.
constexpr uint32_t kChangeMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM |
                                 IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
// The root may be reached through a link; folders below it are watched as what they are, so a
// link inside the tree never pulls a folder from elsewhere into it.
constexpr uint32_t kRootMask = kChangeMask | IN_ONLYDIR | IN_EXCL_UNLINK;
constexpr uint32_t kFolderMask = kRootMask | IN_DONT_FOLLOW;

std::string watch_error_text(int code) {
    if (code == ENOSPC)
        return "OS file watch limit reached.";
    return os_error_text(code);
}

// Entries that vanished between being seen and being watched are no failure.
bool vanished(int code) {
    return code == ENOENT || code == ENOTDIR;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool is_folder_entry(int dir_fd, const dirent& entry) {
    if (entry.d_type != DT_UNKNOWN)
        return entry.d_type == DT_DIR;
    struct stat st {};
    return ::fstatat(dir_fd, entry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Result<std::unique_ptr<TreeWatcher>> TreeWatcher::create(TreeWatchHandler handler) {
    UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!inotify)
        return fail(watch_error_text(errno));
    UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
    if (!wake)
        return fail(last_os_error_text());
    return std::unique_ptr<TreeWatcher>(
        new TreeWatcher(std::move(inotify), std::move(wake), std::move(handler)));
}

TreeWatcher::TreeWatcher(UniqueFd inotify, UniqueFd wake, TreeWatchHandler handler)
    : inotify_(std::move(inotify)), wake_(std::move(wake)), handler_(std::move(handler)) {}

TreeWatcher::~TreeWatcher() {
    if (thread_.joinable()) {
        stopping_ = true;
        const uint64_t one = 1;
        // An eventfd write of 1 cannot block or fail short of overflowing the counter.
        [[maybe_unused]] ssize_t n = ::write(wake_.get(), &one, sizeof one);
        thread_.join();
    }
}

Status TreeWatcher::watch(const std::string& root) {
    if (thread_.joinable() || root_wd_ >= 0)
        return fail("this watcher already watches a folder");
    const int wd = ::inotify_add_watch(inotify_.get(), root.c_str(), kRootMask);
    if (wd < 0)
        return fail(watch_error_text(errno));
    root_ = root;
    root_wd_ = wd;
    // add_tree finds the root's watch already in place and walks below it.
    if (auto added = add_tree(root, false); !added)
        return added;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& error) {
        return fail(error.what());
    }
    return ok_status();
}

bool TreeWatcher::watches(const std::string& root) const {
    if (lost_.load())
        return false;
    // The kernel answers the watch descriptor of the folder now at `root`: the same one only when
    // it is still the folder being watched. The mask is the one it already has, so nothing
    // changes for it.
    return ::inotify_add_watch(inotify_.get(), root.c_str(), kRootMask) == root_wd_;
}

Status TreeWatcher::add_tree(const std::string& top, bool report) {
    std::vector<std::string> pending{top};
    while (!pending.empty()) {
        const std::string folder = std::move(pending.back());
        pending.pop_back();
        const bool is_root = folder == root_;
        const int wd =
            ::inotify_add_watch(inotify_.get(), folder.c_str(), is_root ? kRootMask : kFolderMask);
        if (wd < 0) {
            if (vanished(errno))
                continue;
            return fail(watch_error_text(errno));
        }
        if (is_root && wd != root_wd_) {
            // The folder at the root's path is not the one being watched any more.
            lost_ = true;
            return ok_status();
        }
        folders_[wd] = folder;
        // Listed after the watch exists: an entry made meanwhile is seen at least once.
        const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (is_root ? 0 : O_NOFOLLOW);
        UniqueFd dir_fd(::open(folder.c_str(), flags));
        if (!dir_fd)
            continue;
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(dir_fd.get()));
        if (!dir)
            continue;
        dir_fd.release();  // owned by `dir` now
        while (const dirent* entry = ::readdir(dir.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..")
                continue;
            std::string path = join_path(folder, name);
            if (report)
                deliver(TreeChange{TreeChangeKind::Create, path});
            if (is_folder_entry(::dirfd(dir.get()), *entry))
                pending.push_back(std::move(path));
        }
    }
    return ok_status();
}

void TreeWatcher::forget_tree(const std::string& top) {
    const std::string below = top + "/";
    for (auto it = folders_.begin(); it != folders_.end();) {
        if (it->first != root_wd_ && (it->second == top || it->second.starts_with(below))) {
            ::inotify_rm_watch(inotify_.get(), it->first);
            it = folders_.erase(it);
        } else {
            ++it;
        }
    }
}

void TreeWatcher::relabel_tree(const std::string& from, const std::string& to) {
    const std::string below = from + "/";
    for (auto& [wd, folder] : folders_) {
        if (folder == from)
            folder = to;
        else if (folder.starts_with(below))
            folder = to + folder.substr(from.size());
    }
}

void TreeWatcher::settle_pending_move() {
    if (pending_move_) {
        forget_tree(pending_move_->path);
        pending_move_.reset();
    }
}

void TreeWatcher::deliver(const TreeWatchEvent& event) {
    // A handler that throws loses that one notification, never the thread; the line says so, as
    // the pages may show a stale tree until the next change.
    try {
        handler_(event);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "verdalune-docs: a file-watch notification was lost: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "verdalune-docs: a file-watch notification was lost\n");
    }
}

bool TreeWatcher::handle_event(int wd, uint32_t mask, uint32_t cookie, const std::string& name) {
    std::optional<PendingMove> moved_from;
    if (pending_move_ && (mask & IN_MOVED_TO) && cookie == pending_move_->cookie) {
        moved_from = std::move(pending_move_);
        pending_move_.reset();
    } else {
        settle_pending_move();
    }
    if (mask & IN_Q_OVERFLOW) {
        // Folders made while notifications were dropped have no watch yet. Reported once they
        // have, so that whoever reacts to the report sees every change that follows it.
        if (auto added = add_tree(root_, false); !added)
            deliver(added.error());
        deliver(TreeChange{TreeChangeKind::Rescan, {}});
        return !lost_.load();
    }
    const auto found = folders_.find(wd);
    if (found == folders_.end())
        return true;  // a watch removed a moment ago
    const std::string folder = found->second;
    const std::string path = name.empty() ? folder : join_path(folder, name);
    const bool is_folder = (mask & IN_ISDIR) != 0;

    if (wd == root_wd_ && (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED))) {
        // Lost before it is told: a handler that asks right away must not hear that the folder,
        // now elsewhere, is still watched.
        lost_ = true;
        deliver(TreeChange{(mask & IN_MOVE_SELF) ? TreeChangeKind::Modify : TreeChangeKind::Remove,
                           root_});
        return false;
    }
    if (mask & IN_IGNORED) {
        folders_.erase(found);
        return true;
    }
    // A folder below the root that was deleted or moved is reported by its parent.
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT))
        return true;

    if (mask & IN_CREATE) {
        deliver(TreeChange{TreeChangeKind::Create, path});
        if (is_folder) {
            if (auto added = add_tree(path, true); !added)
                deliver(added.error());
        }
    } else if (mask & IN_MOVED_TO) {
        if (is_folder && moved_from) {
            relabel_tree(moved_from->path, path);
        } else if (is_folder) {
            // Moved in from outside: watched before it is reported, so that a change made in it
            // right after the report is seen.
            if (auto added = add_tree(path, false); !added)
                deliver(added.error());
        }
        deliver(TreeChange{TreeChangeKind::Modify, path});
    } else if (mask & IN_MOVED_FROM) {
        deliver(TreeChange{TreeChangeKind::Modify, path});
        if (is_folder)
            pending_move_ = PendingMove{cookie, path};
    } else if (mask & IN_DELETE) {
        deliver(TreeChange{TreeChangeKind::Remove, path});
    } else if (mask & (IN_MODIFY | IN_ATTRIB)) {
        deliver(TreeChange{TreeChangeKind::Modify, path});
    }
    return true;
}

void TreeWatcher::run() {
    pthread_setname_np(pthread_self(), "vd-tree-watch");
    // However the thread ends (the root gone, a failed read), nothing is watched any more: the
    // next watch of the root must start a new watcher rather than keep this one.
    struct MarkLost {
        std::atomic<bool>& lost;
        ~MarkLost() { lost = true; }
    } mark_lost{lost_};
    alignas(inotify_event) char buffer[64 * 1024];
    pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
    try {
        for (;;) {
            // The kernel queues a rename's two halves together, so an IN_MOVED_TO still missing
            // after a short wait will not come.
            const int ready = ::poll(fds, 2, pending_move_ ? 20 : -1);
            if (ready < 0) {
                if (errno == EINTR)
                    continue;
                deliver(Error{last_os_error_text()});
                return;
            }
            if (ready == 0) {
                settle_pending_move();
                continue;
            }
            if (fds[1].revents != 0)
                return;
            if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL))
                return;
            const ssize_t n = ::read(inotify_.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN)
                    continue;
                deliver(Error{last_os_error_text()});
                return;
            }
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
                // The name is padded with NULs up to `len`.
                const std::string name = event->len ? std::string(event->name) : std::string();
                if (!handle_event(event->wd, event->mask, event->cookie, name))
                    return;
                // Shutting down while a burst is being handled: stop at once.
                if (stopping_.load())
                    return;
            }
        }
    } catch (...) {
        // Out of memory on this thread: stop watching rather than let it escape the thread.
    }
}

}  // namespace vd
