#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "common/settings.hpp"
#include "main/shell_app.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    bool automation = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--automation")
            automation = true;
    }
    // Test-only setting overrides; a normal run uses the compiled-in configuration.
    if (automation)
        vd::apply_setting_overrides_from_environment();

    int code = 0;
    bool restart = false;
    {
        vd::Shell shell({arguments, automation});
        code = shell.run();
        restart = shell.restart_requested();
    }
    if (restart)
        vd::restart_program(arguments);
    return code;
}
