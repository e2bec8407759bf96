#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vd {

// The temporary files our atomic writes make beside a file: ".<name>.<16 hex digits>.tmp".
std::string temporary_sibling_name(std::string_view file_name, unsigned long long random);
bool is_our_temporary_name(std::string_view file_name);
// The same naming as a file-name glob ("*", "?" and "[0-9a-f]"), for tools that filter by one.
std::string our_temporary_name_glob();

// Marks a temporary file as being written by this process until the guard goes, so a sweep
// running on another thread never removes a write in progress.
class LiveTemporaryFile {
  public:
    explicit LiveTemporaryFile(std::string path);
    ~LiveTemporaryFile();
    LiveTemporaryFile(const LiveTemporaryFile&) = delete;
    LiveTemporaryFile& operator=(const LiveTemporaryFile&) = delete;

  private:
    std::string path_;
};

// Removes the temporary files of our naming that a killed write left behind, in `folder` and,
// when `recursive`, in every folder below it (links are not followed). Answers the removed paths.
std::vector<std::string> remove_stale_temporary_files(const std::string& folder, bool recursive);

}  // namespace vd
