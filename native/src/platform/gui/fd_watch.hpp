#pragma once

#include <functional>

namespace vd {

// Calls `on_readable` on the main loop whenever `fd` can be read, until this is destroyed. The
// descriptor stays the caller's.
class FdWatch {
  public:
    FdWatch() = default;
    FdWatch(int fd, std::function<void()> on_readable);
    FdWatch(const FdWatch&) = delete;
    FdWatch& operator=(const FdWatch&) = delete;
    ~FdWatch();

  private:
    static int dispatch(int fd, unsigned condition, void* self);
    std::function<void()> on_readable_;
    unsigned source_ = 0;
};

}  // namespace vd
