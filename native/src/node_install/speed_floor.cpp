#include "node_install/speed_floor.hpp"

namespace vd {

bool SpeedFloor::broken(double now, std::uint64_t received) {
    if (min_bytes_per_second_ == 0 || seconds_ <= 0)
        return false;
    if (!started_) {
        started_ = true;
        since_ = now;
        since_bytes_ = received;
        return false;
    }
    const double elapsed = now - since_;
    const double expected = static_cast<double>(min_bytes_per_second_) * elapsed;
    if (static_cast<double>(received - since_bytes_) >= expected) {
        // Kept up so far: the next stretch is measured from here.
        since_ = now;
        since_bytes_ = received;
        return false;
    }
    return elapsed >= seconds_;
}

}  // namespace vd
