#pragma once

#include <string>

namespace vd {

// "<system message> (os error N)", the form every file-system failure takes inside an error text.
std::string os_error_text(int code);

// os_error_text(errno), read at the call.
std::string last_os_error_text();

}  // namespace vd
