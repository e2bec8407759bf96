#include "platform/crash_report.hpp"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

namespace vd {
namespace {

void write_text(const char* text) {
    ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    (void)ignored;
}

// Only async-signal-safe calls here (backtrace is, once loaded; it is loaded at installation).
void on_fatal_signal(int signal_number) {
    write_text("verdalune-docs: fatal signal ");
    write_text(strsignal(signal_number));
    write_text("\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    ::signal(signal_number, SIG_DFL);
    ::raise(signal_number);
}

}  // namespace

void report_crashes_on_stderr() {
    // The first call loads the unwinder, which must not happen inside the handler.
    void* warm_up[1];
    (void)backtrace(warm_up, 1);
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal_number, &action, nullptr);
}

}  // namespace vd
