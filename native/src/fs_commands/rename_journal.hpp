#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/file_io.hpp"

namespace vd {

// rename(2) that never replaces: fails with EEXIST when anything stands at `to`.
OsResult<Unit> rename_no_replace(const std::string& from, const std::string& to);

// The renames of one command, so that later steps can follow paths through them and a failure
// can put everything back.
class RenameJournal {
  public:
    // Renames without replacing and records the rename when it was done.
    OsResult<Unit> rename(const std::string& from, const std::string& to);

    // Where `path` (or the entry it lies in) is now, after every recorded rename from the
    // `since`-th on. A path that came into being later must not follow earlier renames of
    // another entry that once had its name.
    std::string current(const std::string& path, size_t since = 0) const;

    // How many renames are recorded; a mark for current().
    size_t size() const { return done_.size(); }

    struct UndoFailure {
        std::string now;  // where the entry stays
        std::string was;  // where it should have gone back to
        OsError error;
    };

    // Undoes the recorded renames, newest first, and answers those that could not be undone.
    std::vector<UndoFailure> undo();

    bool empty() const { return done_.empty(); }

  private:
    std::vector<std::pair<std::string, std::string>> done_;
};

}  // namespace vd
