#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/settings.hpp"
#include "main/shell_app.hpp"
#include "platform/crash_report.hpp"
#include "platform/single_instance.hpp"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv, argv + argc);
    // Read before anything could replace the program's file.
    (void)vd::running_program_path_at_start();
    bool automation = false;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "--automation")
            automation = true;
    }
    // Test-only setting overrides; a normal run uses the compiled-in configuration.
    if (automation) {
        vd::apply_setting_overrides_from_environment();
        vd::report_crashes_on_stderr();
    }

    // Before any window or menu: a later launch hands its arguments to the running instance and
    // ends. A session driven by a test never hands over, since the test talks to this process.
    vd::SingleInstanceOptions instance_options;
    instance_options.hand_over = !automation;
    std::optional<vd::InstanceServer> instance;
    auto claim = vd::claim_single_instance(vd::settings().identifier, vd::this_launch(arguments),
                                           instance_options);
    if (claim && std::holds_alternative<vd::HandedOver>(*claim))
        return 0;
    if (claim) {
        instance.emplace(std::get<vd::InstanceServer>(std::move(*claim)));
    } else {
        // Without the instance socket the program still runs, only without handing over.
        std::fprintf(stderr, "verdalune-docs: running without the single instance: %s\n",
                     claim.error().text.c_str());
    }

    int code = 0;
    bool restart = false;
    {
        vd::Shell shell({arguments, automation, instance ? &*instance : nullptr,
                         vd::running_program_path_at_start()});
        code = shell.run();
        restart = shell.restart_requested();
    }
    if (restart) {
        // The new process must become the running instance itself.
        if (instance)
            instance->release();
        // The program's file, not /proc/self/exe: after an update that names the replaced one.
        vd::restart_program(vd::running_program_path_at_start(), arguments);
    }
    return code;
}
