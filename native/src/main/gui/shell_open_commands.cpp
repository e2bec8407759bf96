// The opener's command: files inside a docs root that pages link to, handed to the desktop.
#include "fs_commands/reveal.hpp"
#include "main/gui/shell_app.hpp"
#include "main/local_file_open.hpp"
#include "platform/gui/main_loop.hpp"
#include "platform/gui/opener.hpp"

namespace vd {

void Shell::open_local_file(const std::string& path, std::shared_ptr<Completion> done) {
    // Reading the file's first bytes (a slow disk, a network mount) and asking the file manager
    // (it waits on the session bus for up to seconds) must not hold the window.
    const bool automation = options_.automation;
    queues_.post_independent([this, path, automation, done = std::move(done)] {
        auto plan = plan_local_file_open(path);
        if (!plan) {
            done->reject("open " + path + ": " + plan.error().text);
            return;
        }
        if (plan->action == LocalFileAction::Reveal && !automation) {
            done->answer(reveal_path(plan->path));
            return;
        }
        run_on_main([this, plan = std::move(plan).value(), done] { hand_over(plan, *done); });
    });
}

// On the main thread: the automation record is its, and so is the desktop's launcher.
void Shell::hand_over(const LocalFilePlan& plan, Completion& done) {
    if (plan.action == LocalFileAction::Reveal) {
        // Only a driven run gets here (the worker asked the file manager otherwise): recorded.
        record_.revealed.push_back(plan.path);
        done.resolve(nullptr);
        return;
    }
    const std::string uri = file_uri(plan.path);
    if (options_.automation) {
        record_.opened.push_back(uri);
        done.resolve(nullptr);
        return;
    }
    auto opened = open_with_default_handler(uri);
    if (opened)
        done.resolve(nullptr);
    else
        done.reject(opened.error().text);
}

void register_opener_commands(CommandTable& table, Shell& shell) {
    table.add({"open_local_file",
               {{"path", ArgKind::Text}},
               TaskHandler([&shell](const CommandArgs& args, CommandContext&,
                                    std::shared_ptr<Completion> done) {
                   shell.open_local_file(args.text(0), std::move(done));
               })});
}

}  // namespace vd
