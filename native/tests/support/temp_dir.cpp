/*
 * Gives tests temporary folders, small file helpers that throw on failure to open or link, and
 * environment variables that are put back. Folders and variables are tied to object lifetime, so
 * they are undone even when a test leaves early.
 */
#include "support/temp_dir.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace vd::test {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vd-test-XXXXXX";
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer with its own
    // terminating NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed");
    // Canonical from the start, so tests can compare against what the commands answer.
    path_ = std::filesystem::canonical(buffer.data()).string();
}

TempDir::~TempDir() {
    // The error_code overloads report failures here instead of throwing out of the destructor.
    std::error_code ignored;
    // Make folders that a test made read-only removable again.
    for (auto it = std::filesystem::recursive_directory_iterator(
             path_, std::filesystem::directory_options::skip_permission_denied, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory() follows links, so links are excluded; otherwise the change would reach a
        // folder outside this one. Access is added before increment() opens the folder, which lets
        // the walk enter it.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(path_, ignored);
}

void make_dirs(const std::string& path) {
    std::filesystem::create_directories(path);
}

void write_file(const std::string& path, std::string_view content) {
    const auto parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, and there is no folder to create.
    if (!parent.empty())
        std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw std::runtime_error("cannot write " + path);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    // An empty file sets the fail bit on content, but str() still answers an empty string.
    content << in.rdbuf();
    return content.str();
}

void make_symlink(const std::string& target, const std::string& link) {
    // The target is stored as given and need not exist, so dangling links can be made.
    if (::symlink(target.c_str(), link.c_str()) != 0) {
        throw std::runtime_error("symlink failed: " + link);
    }
}

ScopedEnv::ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    // Copied before the change, because setenv() may invalidate the pointer. had_value_ keeps an
    // unset variable apart from an empty one.
    if (const char* old = std::getenv(name_.c_str())) {
        had_value_ = true;
        old_value_ = old;
    }
    // A null value removes the variable for the scope.
    if (value) {
        setenv(name_.c_str(), value, 1);
    } else {
        unsetenv(name_.c_str());
    }
}

// Scopes for the same name must end in reverse order, or an older value comes back last.
ScopedEnv::~ScopedEnv() {
    if (had_value_) {
        setenv(name_.c_str(), old_value_.c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

}  // namespace vd::test
