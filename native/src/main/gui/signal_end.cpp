/*
 * Ends the program on a signal once the windows with unsaved drafts have handed them over. The
 * first signal sends those windows an event and notes their labels; an answer or a destroyed
 * window takes its label out, and the program quits when none is left or a timer runs out. Drafts
 * are stored under their project root, and a later request for that root takes them out again. The
 * methods share the noted labels and the ending flag without a lock.
 */
#include "main/gui/signal_end.hpp"

#include <cstdio>
#include <cstring>

#include "common/event_names.hpp"
#include "main/window_label.hpp"
#include "platform/gui/end_signals.hpp"
#include "platform/gui/main_loop.hpp"
#include "platform/kept_drafts.hpp"

namespace vd {
namespace {

// How long the windows have to hand their drafts over: a page answers in milliseconds; a
// session manager gives a program some seconds after the signal before it kills it.
constexpr unsigned kAnswerWaitMs = 3000;

// Arguments that are no object, a missing root and a root that is not a string all come out as the
// empty string, which both callers refuse.
std::string root_of(const Json& args) {
    const auto it = args.is_object() ? args.find("root") : args.end();
    return args.is_object() && it != args.end() && it->is_string() ? it->get<std::string>()
                                                                   : std::string();
}

}  // namespace

void SignalEnd::install() {
    on_end_signals([this](int signal_number) { asked_to_end(signal_number); });
}

void SignalEnd::asked_to_end(int signal_number) {
    if (ending_) {
        std::fprintf(stderr, "verdalune-docs: %s again: ending without waiting\n",
                     strsignal(signal_number));
        app_.quit(0);
        return;
    }
    ending_ = true;
    for (const auto& [label, window] : windows_.all()) {
        if (window->unsaved_drafts() > 0 && window_label_has_facilities(label)) {
            // The label goes in before the event goes out, so the answer finds it there.
            waiting_.insert(label);
            window->deliver_event(event_name::kKeepDrafts, nullptr);
        }
    }
    if (waiting_.empty()) {
        app_.quit(0);
        return;
    }
    run_on_main_after(kAnswerWaitMs, [this] {
        if (!waiting_.empty()) {
            std::fprintf(stderr, "verdalune-docs: ending without the drafts of %zu window(s)\n",
                         waiting_.size());
            // With the set emptied, an answer that comes in late erases nothing and does not ask
            // for a second quit.
            waiting_.clear();
            app_.quit(0);
        }
    });
}

void SignalEnd::keep(WebWindow& window, const Json& args,
                     const std::shared_ptr<BridgeReply>& reply) {
    const std::string root = root_of(args);
    auto drafts =
        read_kept_draft_list(args.is_object() && args.contains("drafts") ? args["drafts"] : Json());
    Status kept = ok_status();
    // The first check that fails decides the message, and the file is written only after the
    // others have passed.
    if (root.empty())
        kept = fail("keep the drafts: no project root");
    else if (!drafts)
        kept = fail("keep the drafts: " + drafts.error().text);
    else if (!kept_file_)
        kept = fail("keep the drafts: no home folder");
    else if (auto written = keep_drafts(*kept_file_, root, *drafts); !written)
        kept = fail("keep the drafts: " + written.error().text);
    if (kept) {
        reply->resolve(nullptr);
    } else {
        std::fprintf(stderr, "verdalune-docs: %s\n", kept.error().text.c_str());
        reply->reject(kept.error().text);
    }
    // The label is taken out even when keeping failed, so a failed write does not hold the end up.
    // Outside an ending the set is empty and nothing follows.
    if (waiting_.erase(window.label()) > 0)
        end_when_answered();
}

void SignalEnd::take(const Json& args, const std::shared_ptr<BridgeReply>& reply) {
    const std::string root = root_of(args);
    if (root.empty()) {
        reply->reject("take the kept drafts: no project root");
        return;
    }
    // Without a file nothing can have been kept, so the answer is an empty list, not an error.
    if (!kept_file_) {
        reply->resolve(Json::array());
        return;
    }
    auto taken = take_kept_drafts(*kept_file_, root);
    if (taken)
        reply->resolve(kept_draft_list_json(*taken));
    else
        reply->reject("take the kept drafts: " + taken.error().text);
}

void SignalEnd::window_gone(const std::string& label) {
    if (waiting_.erase(label) > 0)
        end_when_answered();
}

void SignalEnd::end_when_answered() {
    if (!ending_ || !waiting_.empty())
        return;
    // After the answer has gone out to the page.
    run_on_main([this] { app_.quit(0); });
}

}  // namespace vd
