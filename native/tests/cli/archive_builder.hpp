/*
 * Builds tar.xz and zip archives in memory with libarchive, so that tests can hand chosen entries
 * to an extractor. A test lists FixtureEntry values, and build_archive writes them in that order
 * and returns the bytes. Names and link targets go in unchecked, which lets a test make entries
 * that point outside the destination. A ready list imitates a Node.js runtime, with repeatable
 * noise as its bulk.
 */
#pragma once

#include <archive.h>
#include <archive_entry.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "node_install/sha256.hpp"

namespace vd::test {

// One entry of an archive a test builds; `data` is a file's content or a link's target.
struct FixtureEntry {
    enum Kind { File, Dir, Symlink, Hardlink, CharDevice, Fifo };
    // The defaults make {"name"} an empty regular file with mode 0644.
    FixtureEntry(std::string name, Kind kind = File, std::string data = {}, int mode = 0644)
        : name(std::move(name)), kind(kind), data(std::move(data)), mode(mode) {}
    std::string name;
    Kind kind;
    std::string data;
    int mode;
};

enum class ArchiveFormat { TarXz, Zip };

inline std::string build_archive(const std::vector<FixtureEntry>& entries,
                                 ArchiveFormat format = ArchiveFormat::TarXz) {
    std::string bytes;
    archive* a = archive_write_new();
    if (format == ArchiveFormat::TarXz) {
        archive_write_set_format_pax_restricted(a);
        archive_write_add_filter_xz(a);
    } else {
        archive_write_set_format_zip(a);
    }
    // Without captures the lambda converts to the C callback type, so the output string travels
    // through the user pointer. Returning the full length tells libarchive that the whole block
    // was taken.
    auto append = [](archive*, void* user, const void* buffer, size_t length) -> la_ssize_t {
        static_cast<std::string*>(user)->append(static_cast<const char*>(buffer), length);
        return static_cast<la_ssize_t>(length);
    };
    if (archive_write_open2(a, &bytes, nullptr, append, nullptr, nullptr) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(a));
    for (const FixtureEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.name.c_str());
        archive_entry_set_perm(entry, e.mode);
        switch (e.kind) {
            case FixtureEntry::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                // The size must be set before the header is written, because the content only
                // follows it.
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
                break;
            case FixtureEntry::Dir:
                archive_entry_set_filetype(entry, AE_IFDIR);
                // Replaces the entry's own mode: the default 0644 has no execute bit, and a folder
                // without it cannot be entered.
                archive_entry_set_perm(entry, 0755);
                break;
            case FixtureEntry::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.data.c_str());
                break;
            case FixtureEntry::Hardlink:
                // A hard link carries its target's path within the archive and no content of its
                // own.
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.data.c_str());
                break;
            case FixtureEntry::CharDevice:
                archive_entry_set_filetype(entry, AE_IFCHR);
                archive_entry_set_rdev(entry, makedev(1, 3));
                break;
            case FixtureEntry::Fifo:
                archive_entry_set_filetype(entry, AE_IFIFO);
                break;
        }
        // libarchive's error codes are negative and fall with severity, so a mere warning passes
        // and anything worse throws.
        if (archive_write_header(a, entry) < ARCHIVE_WARN)
            throw std::runtime_error(archive_error_string(a));
        // For links `data` is the target, already stored in the header, so it must not be written
        // as content.
        if (e.kind == FixtureEntry::File && !e.data.empty())
            archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing flushes the compressor and writes the archive's end through `append`; before this
    // `bytes` is incomplete.
    archive_write_close(a);
    archive_write_free(a);
    return bytes;
}

inline std::string sha256_hex(const std::string& bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish_hex();
}

inline std::string noise(size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed makes each run produce the same bytes. It must not be zero, since the shifts
    // and xors below would then yield zeros forever.
    std::uint32_t state = 2463534242u;
    for (char& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return bytes;
}

// A runtime archive shaped like the real one: bin/npm is a link into lib/, a
// "#!/usr/bin/env node" script, and bin/node runs it (as shell).
inline std::vector<FixtureEntry> runtime_entries(const std::string& top = "node-v22.13.0-linux-x64",
                                                 const std::string& npm_body = "echo 10.9.2") {
    using E = FixtureEntry;
    // The link starts in bin/, so "../lib/..." resolves to the script under the same top folder.
    // Started through the fake node, that script runs as shell: its "#!" line is a comment there
    // and the default body prints 10.9.2. The lib folders have no entries, so the extractor has to
    // create them.
    return {
        {top + "/", E::Dir},
        {top + "/bin/", E::Dir},
        {top + "/bin/node", E::File, "#!/bin/sh\nexec /bin/sh \"$@\"\n", 0755},
        {top + "/lib/node_modules/npm/bin/npm-cli.js", E::File,
         "#!/usr/bin/env node\n" + npm_body + "\n", 0755},
        {top + "/bin/npm", E::Symlink, "../lib/node_modules/npm/bin/npm-cli.js"},
        {top + "/README.md", E::File, "Node.js\n"},
        // Incompressible, so the download arrives in several pieces.
        {top + "/lib/blob.bin", E::File, noise(48 * 1024)},
    };
}

}  // namespace vd::test
