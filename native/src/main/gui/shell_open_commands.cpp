// The opener's command: files inside a docs root that pages link to, handed to the desktop.
#include <thread>

#include "fs_commands/reveal.hpp"
#include "main/gui/shell_app.hpp"
#include "main/local_file_open.hpp"
#include "platform/gui/opener.hpp"

namespace vd {

void Shell::open_local_file(const std::string& path, std::shared_ptr<Completion> done) {
    auto plan = plan_local_file_open(path);
    if (!plan) {
        done->reject("open " + path + ": " + plan.error().text);
        return;
    }
    if (plan->action == LocalFileAction::Reveal) {
        if (options_.automation) {
            record_.revealed.push_back(plan->path);
            done->resolve(nullptr);
            return;
        }
        // Asking the file manager waits on the session bus for up to seconds; the window must not.
        std::thread([file = plan->path, done = std::move(done)] {
            done->answer(reveal_path(file));
        }).detach();
        return;
    }
    const std::string uri = file_uri(plan->path);
    if (options_.automation) {
        record_.opened.push_back(uri);
        done->resolve(nullptr);
        return;
    }
    auto opened = open_with_default_handler(uri);
    if (opened)
        done->resolve(nullptr);
    else
        done->reject(opened.error().text);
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
