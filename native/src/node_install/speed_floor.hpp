#pragma once

#include <cstdint>

namespace vd {

// Tells a download that trickles from one that is merely slow or bursty. The floor is broken
// when, from the last moment the transfer kept up with `min_bytes_per_second` on average, it has
// stayed below that average for `seconds`. A floor of 0 bytes or 0 seconds never breaks.
class SpeedFloor {
  public:
    SpeedFloor(std::uint64_t min_bytes_per_second, double seconds)
        : min_bytes_per_second_(min_bytes_per_second), seconds_(seconds) {}

    // `now` in seconds from any fixed origin, never going back; `received` the bytes so far.
    bool broken(double now, std::uint64_t received);

  private:
    std::uint64_t min_bytes_per_second_;
    double seconds_;
    bool started_ = false;
    double since_ = 0;
    std::uint64_t since_bytes_ = 0;
};

}  // namespace vd
