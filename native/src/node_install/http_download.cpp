/*
 * Fetches one address through libcurl into a file and hashes the bytes on the way.
 * download_to_file checks the address, fills a Transfer and runs easy_perform, which blocks and
 * calls back into on_body for received data and on_transfer_tick for timing. A callback can only
 * stop the transfer by its return value, so it first leaves the cause in the shared Transfer. Once
 * easy_perform returns, those records are read in a fixed order, ahead of libcurl's own result
 * code, to choose the error text.
 */
#include "node_install/http_download.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>

#include "common/curl_library.hpp"
#include "common/os_error.hpp"
#include "common/settings.hpp"
#include "common/unique_fd.hpp"
#include "node_install/sha256.hpp"
#include "node_install/speed_floor.hpp"

namespace vd {
namespace {

// Plain http would let anyone on the path swap the archive; it is only accepted towards this
// machine, where the tests serve their fixtures.
std::optional<std::string> refuse_insecure_url(const CurlLibrary& curl, const std::string& url,
                                               bool allow_loopback_http) {
    // The address is taken apart by libcurl's own parser, the library that also carries out the
    // request, so the check and the connection agree on which host is meant.
    std::unique_ptr<CURLU, CurlUrlCleanup> parsed(curl.url(), {&curl});
    if (!parsed || curl.url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK)
        return "malformed address " + url;
    const std::string scheme_text = curl_url_part(curl, parsed.get(), CURLUPART_SCHEME);
    const std::string host_text = curl_url_part(curl, parsed.get(), CURLUPART_HOST);
    if (scheme_text == "https")
        return std::nullopt;
    if (scheme_text == "http" && allow_loopback_http &&
        (host_text == "127.0.0.1" || host_text == "localhost" || host_text == "[::1]")) {
        return std::nullopt;
    }
    return "refusing " + scheme_text + " address " + url + ": only https is allowed";
}

// State shared by the callbacks of one transfer. The pointers are borrowed from download_to_file,
// whose locals and arguments outlive easy_perform.
struct Transfer {
    const CurlLibrary* library = nullptr;
    CURL* curl = nullptr;
    const std::string* path = nullptr;
    const std::function<void(const DownloadProgress&)>* progress = nullptr;
    UniqueFd file;
    bool body_started = false;
    long refused_status = 0;
    std::optional<std::string> create_error;
    std::optional<std::string> write_error;
    std::optional<std::string> size_error;
    std::uint64_t max_bytes = 0;
    DownloadProgress counts;
    Sha256 hash;
    const std::atomic<bool>* cancel = nullptr;
    bool cancelled = false;
    SpeedFloor floor{0, 0};
    bool floor_broken = false;

    long status() const {
        long code = 0;
        library->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    // Once the final response is known to be 2xx: take its length and create the file.
    bool start_body() {
        // on_body comes here for each piece, but the truncating open must happen once: opening
        // again would wipe what is already written.
        if (body_started)
            return true;
        const long code = status();
        if (code < 200 || code > 299) {
            refused_status = code;
            return false;
        }
        // -1 stands for no announced length and is stored as total 0; then only the running check
        // in write_piece can enforce max_bytes.
        curl_off_t length = -1;
        library->easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        counts.total = length > 0 ? static_cast<std::uint64_t>(length) : 0;
        if (max_bytes > 0 && counts.total > max_bytes) {
            size_error = too_large_text();
            return false;
        }
        file.reset(::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (!file) {
            create_error = "create archive file: " + last_os_error_text();
            return false;
        }
        body_started = true;
        return true;
    }

    std::string too_large_text() const {
        return "download stream: the download is larger than " + std::to_string(max_bytes) +
               " bytes";
    }

    bool write_piece(const char* data, size_t length) {
        // Tested before writing: with max_bytes 100 and 90 already counted, a piece of 20 is
        // refused whole. on_body raises the count only after the piece is written.
        if (max_bytes > 0 && counts.downloaded + length > max_bytes) {
            size_error = too_large_text();
            return false;
        }
        // write may accept only part of the piece, so the loop moves on by what was taken; a call
        // interrupted by a signal is repeated.
        while (length > 0) {
            const ssize_t n = ::write(file.get(), data, length);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                write_error = "write archive: " + last_os_error_text();
                return false;
            }
            data += n;
            length -= static_cast<size_t>(n);
        }
        return true;
    }
};

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const size_t length = size * count;
    if (!transfer.start_body() || !transfer.write_piece(data, length))
        return 0;  // anything but `length` aborts the transfer
    // Only pieces written in full reach the hash and the count, so the digest describes the bytes
    // in the file.
    transfer.hash.update(std::string_view(data, length));
    transfer.counts.downloaded += length;
    (*transfer.progress)(transfer.counts);
    return length;
}

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string floor_text(const DownloadLimits& limits) {
    // 10240 is shown as "10 KB" but 1500 as "1500 bytes", since only whole multiples of 1024 are
    // shortened.
    const std::uint64_t rate = limits.min_bytes_per_second;
    const std::string amount = rate >= 1024 && rate % 1024 == 0
                                   ? std::to_string(rate / 1024) + " KB"
                                   : std::to_string(rate) + " bytes";
    return "less than " + amount + " a second arrived for " + std::to_string(limits.stall_seconds) +
           " seconds";
}

// Called by the client about once a second, and after every piece, also while nothing arrives.
int on_transfer_tick(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (transfer.cancel != nullptr && transfer.cancel->load()) {
        transfer.cancelled = true;
        return 1;
    }
    // The floor is fed the bytes on_body has counted; libcurl's own figures, the unnamed
    // parameters, are ignored. A non-zero answer makes libcurl abort.
    if (transfer.floor.broken(steady_seconds(), transfer.counts.downloaded)) {
        transfer.floor_broken = true;
        return 1;
    }
    return 0;
}

}  // namespace

DownloadLimits download_limits_from_settings() {
    DownloadLimits limits;
    limits.min_bytes_per_second = settings().download_min_bytes_per_second;
    limits.stall_seconds = static_cast<long>(settings().download_stall_seconds);
    return limits;
}

Result<std::string> download_to_file(const std::string& url, const std::string& file_path,
                                     const DownloadLimits& limits,
                                     const std::function<void(const DownloadProgress&)>& progress) {
    std::string why;
    const CurlLibrary* library = curl_library(&why);
    if (library == nullptr)
        return fail("download request failed: " + why);
    const CurlLibrary& c = *library;
    if (auto refusal = refuse_insecure_url(c, url, limits.allow_loopback_http))
        return fail("download request failed: " + *refusal);
    std::unique_ptr<CURL, CurlEasyCleanup> curl(c.easy_init(), {library});
    if (!curl)
        return fail("download request failed: cannot create an HTTP client");

    Transfer transfer;
    transfer.library = library;
    transfer.curl = curl.get();
    transfer.path = &file_path;
    transfer.progress = &progress;
    transfer.max_bytes = limits.max_bytes;
    transfer.cancel = limits.cancel.get();
    transfer.floor =
        SpeedFloor(limits.min_bytes_per_second, static_cast<double>(limits.stall_seconds));
    // Zeroed so that "no message" can be told from a message after the transfer. libcurl keeps the
    // pointer, so the buffer must outlive easy_perform.
    char error_buffer[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    c.easy_setopt(h, CURLOPT_URL, url.c_str());
    c.easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    c.easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // worker thread: no SIGALRM for name look-ups
    c.easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // Redirects may lead to https only, even when the first address was loopback http.
    c.easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    c.easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    c.easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.connect_timeout_seconds);
    // libcurl switches progress off by default, and on_transfer_tick would then not be called,
    // leaving cancel and the speed floor without effect.
    c.easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    c.easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &on_transfer_tick);
    c.easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
    c.easy_setopt(h, CURLOPT_WRITEFUNCTION, &on_body);
    c.easy_setopt(h, CURLOPT_WRITEDATA, &transfer);

    const CURLcode rc = c.easy_perform(h);
    const std::string client_text = error_buffer[0] ? error_buffer : c.easy_strerror(rc);
    if (transfer.cancelled) {
        // Closed first, then removed, but only if this transfer created or truncated the file; one
        // from before the request stays when no body began.
        transfer.file.reset();
        if (transfer.body_started)
            ::unlink(file_path.c_str());
        return fail(kDownloadCancelledText);
    }
    if (transfer.floor_broken) {
        const bool answered = transfer.status() != 0;
        return fail((answered ? "download stream: " : "download request failed: ") +
                    floor_text(limits));
    }
    if (transfer.create_error)
        return fail(*transfer.create_error);
    if (transfer.write_error)
        return fail(*transfer.write_error);
    if (transfer.size_error)
        return fail(*transfer.size_error);
    // A 300 without a redirect target, whose body on_body refused, also ends with rc not OK.
    // refused_status keeps it out of the next branch, so it is reported as HTTP 300 and not as a
    // failed request.
    const long code = transfer.status();
    if (rc != CURLE_OK && !transfer.body_started && transfer.refused_status == 0 &&
        (code == 0 || (code >= 300 && code <= 399))) {
        // No final response arrived: nothing answered, or a redirect could not be followed.
        return fail("download request failed: " + client_text);
    }
    if (code < 200 || code > 299)
        return fail("download failed: HTTP " + http_status_text(code) + " for " + url);
    if (rc != CURLE_OK)
        return fail("download stream: " + client_text);
    // A 2xx response with an empty body still leaves an (empty) archive file behind.
    if (!transfer.start_body())
        return fail(transfer.create_error.value_or("create archive file: unknown failure"));
    // Closed before the digest goes back, so this transfer no longer holds the file when the
    // caller unpacks or deletes it.
    transfer.file.reset();
    return transfer.hash.finish_hex();
}

}  // namespace vd
