#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/result.hpp"

namespace vd {

// Bounds that keep a dead or stalled server from holding an installation for ever.
struct DownloadLimits {
    long connect_timeout_seconds = 30;
    // The transfer is abandoned when fewer than this many bytes per second arrive...
    long low_speed_bytes_per_second = 1;
    // ...for this long.
    long low_speed_seconds = 60;
    // A body longer than this (announced or received) is refused; 0 for no limit.
    std::uint64_t max_bytes = 0;
    // Plain http towards this machine, where tests serve their fixtures.
    bool allow_loopback_http = true;
};

struct DownloadProgress {
    std::uint64_t downloaded = 0;
    std::uint64_t total = 0;  // the announced content length, 0 when none
};

// GETs `url` and streams the body into `file_path` (created, or truncated, only once a 2xx
// response has arrived), reporting progress after each piece written. TLS certificates are
// verified; plain http is accepted for loopback hosts only, and only when the limits allow it. Answers the body's SHA-256 as
// lower-case hex. The error is the whole user-facing text ("download request failed: ...",
// "download failed: HTTP 404 Not Found for <url>", "create archive file: ...",
// "download stream: ...", "write archive: ...").
Result<std::string> download_to_file(const std::string& url, const std::string& file_path,
                                     const DownloadLimits& limits,
                                     const std::function<void(const DownloadProgress&)>& progress);

// "404 Not Found": the code and its standard reason phrase (the code alone for an unknown one).
std::string http_status_text(long code);

}  // namespace vd
