#include "platform/crash_report.hpp"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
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

// Big enough for the handler's own frames and the unwinder's, also under the sanitizers.
constexpr size_t kSignalStackBytes = 256 * 1024;

// A thread's own stack for the handler: after a stack overflow the handler cannot run on the
// overflowed one. Let go when the thread ends.
struct SignalStack {
    void* memory = nullptr;
    SignalStack() {
        memory = std::malloc(kSignalStackBytes);
        if (memory == nullptr)
            return;
        stack_t stack{};
        stack.ss_sp = memory;
        stack.ss_size = kSignalStackBytes;
        if (::sigaltstack(&stack, nullptr) != 0) {
            std::free(memory);
            memory = nullptr;
        }
    }
    ~SignalStack() {
        if (memory == nullptr)
            return;
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        ::sigaltstack(&off, nullptr);
        std::free(memory);
    }
    SignalStack(const SignalStack&) = delete;
    SignalStack& operator=(const SignalStack&) = delete;
};

}  // namespace

void use_signal_stack_on_this_thread() {
    thread_local SignalStack stack;
    (void)stack;
}

void report_crashes_on_stderr() {
    use_signal_stack_on_this_thread();
    // The first call loads the unwinder, which must not happen inside the handler.
    void* warm_up[1];
    (void)backtrace(warm_up, 1);
    struct sigaction action {};
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        ::sigaction(signal_number, &action, nullptr);
}

}  // namespace vd
