#pragma once

#include <string>

#include "common/result.hpp"

namespace vd {

// Opens a mail, telephone or web address with the user's default handler. The address is one
// argument to that handler; no shell is involved. Callers check the address first.
Status open_with_default_handler(const std::string& uri);

}  // namespace vd
