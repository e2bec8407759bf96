#pragma once

#include <string>

#include "common/result.hpp"

namespace vd {

// "Cannot install the update: <folder> is not writable".
std::string folder_not_writable_text(const std::string& folder);

// A new, empty file beside `program` (same folder, so the final rename cannot cross file
// systems), named ".<program name>.update-XXXXXX". A folder the user cannot write gives the
// not-writable text.
Result<std::string> create_update_file_beside(const std::string& program);

// Puts `staged` (a file beside `program`) in the program's place: made executable with the old
// program's permission bits, flushed to disk, renamed over the program, the folder flushed. The
// old program stays whole when anything fails; `staged` is removed then.
Status replace_program(const std::string& staged, const std::string& program);

}  // namespace vd
