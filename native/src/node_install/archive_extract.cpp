#include "node_install/archive_extract.hpp"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <vector>

#include "common/os_error.hpp"
#include "common/paths.hpp"
#include "common/unique_fd.hpp"
#include "node_install/entry_rules.hpp"

namespace vd {
namespace {

struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};
using ArchivePtr = std::unique_ptr<archive, ReaderDeleter>;
using DiskWriterPtr = std::unique_ptr<archive, WriterDeleter>;

std::string archive_text(archive* a) {
    const char* text = archive_error_string(a);
    return text ? text : "unknown archive error";
}

std::string joined(const std::vector<std::string>& components, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i)
        path += (i ? "/" : "") + components[i];
    return path;
}

const char* special_kind(mode_t type) {
    switch (type) {
        case AE_IFCHR:
            return "character device";
        case AE_IFBLK:
            return "block device";
        case AE_IFIFO:
            return "FIFO";
        case AE_IFSOCK:
            return "socket";
        default:
            return "special file";
    }
}

// The folders on the way to an entry must be real folders: writing through a link (even one
// that passed its own check) would land where the link points.
Status check_real_folders(const std::string& root, const std::vector<std::string>& components,
                          size_t count, const std::string& name) {
    for (size_t i = 1; i <= count; ++i) {
        const std::string path = root + "/" + joined(components, i);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return ok_status();  // the rest is created by the extraction
            return fail("unzip: " + name + ": " + last_os_error_text());
        }
        if (!S_ISDIR(st.st_mode))
            return fail("unzip: refusing to extract through a link or file: " + name);
    }
    return ok_status();
}

// A hard link may only name a regular file that an earlier entry put inside the destination. A
// hard link to a symbolic link would move that link's relative target to another folder.
Status check_hard_link(const std::string& root, const std::string& name, const char* target) {
    auto components = entry_components(target);
    if (!components || components->empty())
        return fail("unzip: refusing hard link that leaves the destination: " + name + " => " +
                    target);
    if (auto real = check_real_folders(root, *components, components->size() - 1, name); !real)
        return real;
    struct stat st {};
    const std::string path = root + "/" + joined(*components, components->size());
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return fail("unzip: refusing hard link to something other than an extracted file: " + name +
                    " => " + target);
    return ok_status();
}

// Checks one entry and points it at its place below `root`.
Status place_entry(archive_entry* entry, const std::string& root, bool& skip) {
    const char* raw_name = archive_entry_pathname(entry);
    if (raw_name == nullptr)
        return fail("unzip: refusing an entry whose name cannot be read");
    const std::string name = raw_name;
    auto components = entry_components(name);
    if (!components)
        return fail("unzip: " + components.error().text);
    if (components->empty()) {  // "./": the destination itself
        skip = true;
        return ok_status();
    }
    if (auto real = check_real_folders(root, *components, components->size() - 1, name); !real)
        return real;

    const char* hard_link = archive_entry_hardlink(entry);
    const mode_t type = archive_entry_filetype(entry);
    if (hard_link != nullptr) {
        if (auto ok = check_hard_link(root, name, hard_link); !ok)
            return ok;
        const auto target_components = entry_components(hard_link).value();
        const std::string target = root + "/" + joined(target_components, target_components.size());
        archive_entry_copy_hardlink(entry, target.c_str());
    } else if (type == AE_IFLNK) {
        const char* target = archive_entry_symlink(entry);
        if (auto ok = check_link_target(*components, target ? target : ""); !ok)
            return fail("unzip: " + ok.error().text);
    } else if (type != AE_IFREG && type != AE_IFDIR) {
        return fail("unzip: refusing " + std::string(special_kind(type)) + " entry " + name);
    }
    const std::string destination = root + "/" + joined(*components, components->size());
    archive_entry_copy_pathname(entry, destination.c_str());
    return ok_status();
}

Status copy_data(archive* reader, archive* writer) {
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    for (;;) {
        const int rc = archive_read_data_block(reader, &block, &size, &offset);
        if (rc == ARCHIVE_EOF)
            return ok_status();
        if (rc < ARCHIVE_WARN)
            return fail("unzip: " + archive_text(reader));
        if (archive_write_data_block(writer, block, size, offset) < ARCHIVE_WARN)
            return fail("unzip: " + archive_text(writer));
    }
}

}  // namespace

Status extract_archive(const std::string& archive_path, const std::string& dest) {
    UniqueFd file(::open(archive_path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file)
        return fail("open archive: " + last_os_error_text());

    std::error_code ec;
    std::filesystem::create_directories(dest, ec);
    if (ec)
        return fail("unzip: create " + dest + ": " + os_error_text(ec.value()));
    // Names are checked against the resolved folder, so a link in the folder's own path (a
    // home folder on another disk) does not look like an escape.
    auto root = canonicalize(dest);
    if (!root)
        return fail("unzip: " + dest + ": " + root.error().text);

    ArchivePtr reader(archive_read_new());
    // Only the formats and filters the runtime ships in: "all" would also enable filters that
    // run outside programs.
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_zip(reader.get());
    archive_read_support_filter_xz(reader.get());
    if (archive_read_open_fd(reader.get(), file.get(), 64 * 1024) != ARCHIVE_OK)
        return fail("open zip: " + archive_text(reader.get()));

    DiskWriterPtr writer(archive_write_disk_new());
    // Second line of defence behind the checks above. UNLINK replaces an existing file instead
    // of writing into it, which also works while an older node binary is running.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_UNLINK);

    bool first = true;
    for (;;) {
        archive_entry* entry = nullptr;
        const int rc = archive_read_next_header(reader.get(), &entry);
        if (rc == ARCHIVE_EOF)
            break;
        if (rc < ARCHIVE_WARN) {
            return fail((first ? "open zip: " : "unzip: ") + archive_text(reader.get()));
        }
        first = false;
        bool skip = false;
        if (auto placed = place_entry(entry, *root, skip); !placed)
            return placed;
        if (skip)
            continue;
        if (archive_write_header(writer.get(), entry) < ARCHIVE_WARN)
            return fail("unzip: " + archive_text(writer.get()));
        if (auto copied = copy_data(reader.get(), writer.get()); !copied)
            return copied;
        if (archive_write_finish_entry(writer.get()) < ARCHIVE_WARN)
            return fail("unzip: " + archive_text(writer.get()));
    }
    if (archive_write_close(writer.get()) < ARCHIVE_WARN)
        return fail("unzip: " + archive_text(writer.get()));
    return ok_status();
}

}  // namespace vd
