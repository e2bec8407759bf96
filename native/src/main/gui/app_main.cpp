#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "common/settings.hpp"
#include "dispatch/bridge_contract.hpp"
#include "fs_commands/doc_files.hpp"
#include "fs_commands/recent_entry.hpp"
#include "git/git_error.hpp"
#include "main/gui/shell_app.hpp"
#include "platform/crash_report.hpp"
#include "platform/gui/asset_table.hpp"
#include "platform/gui/web_process_environment.hpp"
#include "platform/single_instance.hpp"

namespace {

// The build writes this for the check of the page's wrappers; nothing opens or listens.
int print_bridge_contract() {
    vd::Shell shell({{"verdalune-docs"}, false, nullptr, {}});
    const auto keys_of = [](const vd::Json& record) {
        vd::Json fields = vd::Json::array();
        for (const auto& [key, value] : record.items())
            fields.push_back(key);
        return fields;
    };
    vd::Json kinds = vd::Json::array();
    for (vd::GitErrorKind kind : vd::kAllGitErrorKinds)
        kinds.push_back(vd::git_error_kind_name(kind));
    const vd::Json records{
        {"RecentEntry", keys_of(vd::to_json(vd::RecentEntry{}))},
        {"WriteRefusal", keys_of(vd::Json::parse(vd::changed_on_disk_error("a.md")))},
        {"GitError", vd::Json::array({"kind", "files", "message"})}};
    const vd::Json contract = vd::bridge_contract_json(shell.commands(), records, kinds);
    std::printf("%s\n", contract.dump(2).c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    vd::prepare_web_process_environment();
    std::vector<std::string> arguments(argv, argv + argc);
    if (arguments.size() == 2 && arguments[1] == "--print-bridge-contract")
        return print_bridge_contract();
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

    // The first page and the files it loads are decompressed while the toolkit and the engine
    // start, so its first requests are answered from memory.
    vd::prepare_page_assets("/index.html");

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
