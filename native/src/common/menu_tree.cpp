/*
 * Rewrites an accelerator from left to right, turning each modifier before a "+" into its
 * bracketed form and ending with the key.
 */
#include "common/menu_tree.hpp"

#include <cctype>

namespace vd {

std::string toolkit_accelerator(std::string_view accelerator) {
    std::string out;
    while (!accelerator.empty()) {
        const size_t plus = accelerator.find('+');
        // A "+" right at the end is the key itself ("CmdOrCtrl++").
        const bool last = plus == std::string_view::npos || plus + 1 == accelerator.size();
        const std::string_view part = last ? accelerator : accelerator.substr(0, plus);
        if (last) {
            // Single characters are lowered, so "Ctrl+A" gives "<Primary>a"; longer names such as
            // "F11" stay as written.
            if (part.size() == 1)
                out += static_cast<char>(std::tolower(static_cast<unsigned char>(part[0])));
            else if (part == "Plus")
                out += "plus";
            else
                out += part;
            break;
        }
        if (part == "CmdOrCtrl" || part == "CommandOrControl" || part == "Ctrl" ||
            part == "Control")
            out += "<Primary>";
        else if (part == "Shift")
            out += "<Shift>";
        else if (part == "Alt")
            out += "<Alt>";
        else if (part == "Super")
            out += "<Super>";
        // An unlisted modifier adds nothing to the result, but is still skipped so that the loop
        // moves on.
        accelerator.remove_prefix(plus + 1);
    }
    return out;
}

}  // namespace vd
