#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/result.hpp"

namespace vd {

// Bounds that keep a dead or stalled server from holding an installation for ever.
struct DownloadLimits {
    long connect_timeout_seconds = 30;
    // The transfer is abandoned when it stays below this many bytes per second on average...
    std::uint64_t min_bytes_per_second = 10 * 1024;
    // ...for this long (SpeedFloor); a trickle holds an installation as surely as a dead server.
    long stall_seconds = 30;
    // A body longer than this (announced or received) is refused; 0 for no limit.
    std::uint64_t max_bytes = 0;
    // Plain http towards this machine, where tests serve their fixtures.
    bool allow_loopback_http = true;
    // Set from any thread to stop the transfer; the partly written file is then removed.
    std::shared_ptr<const std::atomic<bool>> cancel;
};

// The speed floor of every download, from the program's settings.
DownloadLimits download_limits_from_settings();

// The error text of a download stopped through `DownloadLimits::cancel`.
inline constexpr const char* kDownloadCancelledText = "download cancelled";

struct DownloadProgress {
    std::uint64_t downloaded = 0;
    std::uint64_t total = 0;  // the announced content length, 0 when none
};

// GETs `url` and streams the body into `file_path` (created, or truncated, only once a 2xx
// response has arrived), reporting progress after each piece written. TLS certificates are
// verified; plain http is accepted for loopback hosts only, and only when the limits allow it.
// Answers the body's SHA-256 as lower-case hex. The error is the whole user-facing text ("download
// request failed: ...", "download failed: HTTP 404 Not Found for <url>", "create archive file:
// ...", "download stream: ...", "write archive: ...", or kDownloadCancelledText).
Result<std::string> download_to_file(const std::string& url, const std::string& file_path,
                                     const DownloadLimits& limits,
                                     const std::function<void(const DownloadProgress&)>& progress);

// "404 Not Found": the code and its standard reason phrase (the code alone for an unknown one).
std::string http_status_text(long code);

}  // namespace vd
