/*
 * Looks for a newer release and installs it over the running program. The check parses the running
 * version, downloads the manifest through a temporary file and returns an offer only if its
 * version sorts higher. The install takes such an offer, stages the package beside the program,
 * passes progress to the caller, and verifies the signature before the file is put in place. Both
 * downloads take their speed and size limits from the same config through one helper.
 */
#include "updater/updater.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/file_io.hpp"
#include "common/os_error.hpp"
#include "common/unique_fd.hpp"
#include "updater/minisign.hpp"
#include "updater/program_install.hpp"

namespace vd {
namespace {

// Leaves `cancel` unset, so a manifest download runs without it; download_and_install adds it for
// the package.
DownloadLimits limits_for(const UpdaterConfig& config, std::uint64_t max_bytes) {
    DownloadLimits limits;
    limits.max_bytes = max_bytes;
    limits.allow_loopback_http = config.allow_loopback_http;
    limits.min_bytes_per_second = config.min_bytes_per_second;
    limits.stall_seconds = config.stall_seconds;
    return limits;
}

// The manifest goes through a private temporary file: the downloader streams to files only.
Result<std::string> fetch_manifest(const UpdaterConfig& config) {
    std::error_code ec;
    // With an error code passed in, a missing temporary folder gives an empty path instead of an
    // exception, and the name would then land in the working directory. The check below replaces
    // it with /tmp.
    std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "vd-manifest-XXXXXX").string();
    if (ec)
        pattern = "/tmp/vd-manifest-XXXXXX";
    // mkostemp writes the chosen name over the X's, so it needs a writable buffer that ends in a
    // null byte.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
    if (!fd)
        return fail("cannot create a temporary file: " + last_os_error_text());
    const std::string path(name.data());
    auto done = download_to_file(config.endpoint, path, limits_for(config, kMaxManifestBytes),
                                 [](const DownloadProgress&) {});
    // The file is read before the unlink, and the unlink comes before the error returns, so no
    // path leaves it behind. OsError{0} only fills the type: a failed download returns its own
    // error first.
    auto text = done ? read_regular_file(path) : OsResult<std::string>(OsError{0});
    ::unlink(path.c_str());
    if (!done)
        return std::move(done).error();
    if (!text)
        return fail("cannot read the release manifest: " + text.error().text());
    return *std::move(text);
}

}  // namespace

Result<std::optional<ReleaseOffer>> check_for_update(const UpdaterConfig& config) {
    auto current = parse_release_version(config.current_version);
    if (!current)
        return std::move(current).error();
    auto text = fetch_manifest(config);
    if (!text)
        return fail("Could not fetch the release manifest: " + text.error().text);
    auto offer = parse_release_manifest(*text);
    if (!offer)
        return std::move(offer).error();
    // An equal or older version is a success with an empty optional, not an error. Running 1.2.0,
    // an offered 1.2.0 or 1.2.0-rc.1 gives nothing, while 1.2.1 gives an offer.
    if (offer->parsed <= *current)
        return std::optional<ReleaseOffer>();
    return std::optional<ReleaseOffer>(*std::move(offer));
}

Json offer_json(const ReleaseOffer& offer, const std::string& current_version) {
    return Json{{"version", offer.version},
                {"currentVersion", current_version},
                {"date", offer.pub_date ? Json(*offer.pub_date) : Json(nullptr)},
                {"body", offer.notes}};
}

Status download_and_install(const UpdaterConfig& config, const ReleaseOffer& offer,
                            const std::function<void(const UpdateProgress&)>& progress) {
    // The key is read first: without a usable key nothing is downloaded at all.
    auto key = parse_minisign_public_key(config.public_key);
    if (!key)
        return std::move(key).error();
    auto staged = create_update_file_beside(config.program_path);
    if (!staged)
        return std::move(staged).error();
    bool started = false;
    std::uint64_t reported = 0;
    DownloadLimits limits = limits_for(config, kMaxPackageBytes);
    limits.cancel = config.cancel;
    auto downloaded = download_to_file(offer.url, *staged, limits, [&](const DownloadProgress& p) {
        if (!started) {
            started = true;
            progress({UpdateProgress::Started, p.total});
        }
        // `p.downloaded` is a running total, while the page wants each piece's length. Totals of
        // 1000, 2500 and 4000 are reported as 1000, 1500 and 1500.
        progress({UpdateProgress::Progress, p.downloaded - reported});
        reported = p.downloaded;
    });
    if (!downloaded) {
        ::unlink(staged->c_str());
        // The cancel text goes on without a prefix, so a caller can compare it with the constant.
        if (downloaded.error().text == kDownloadCancelledText)
            return std::move(downloaded).error();
        return fail("Could not download the update: " + downloaded.error().text);
    }
    // A download that never called back still gets its "Started" before "Finished".
    if (!started)
        progress({UpdateProgress::Started, 0});
    // This marks the end of the download only: the signature check and the replacement follow and
    // can still fail.
    progress({UpdateProgress::Finished, 0});
    // Checked on the file that will be renamed into place, after it was written.
    if (auto verified = verify_minisign_file(*staged, offer.signature, *key); !verified) {
        ::unlink(staged->c_str());
        return fail("The update was refused: " + verified.error().text);
    }
    return replace_program(*staged, config.program_path);
}

}  // namespace vd
