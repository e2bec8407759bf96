#pragma once

#include <string>

namespace vd {

// Puts text on the desktop's clipboard (the one Ctrl+V pastes from). Main thread only.
void set_clipboard_text(const std::string& text);

}  // namespace vd
